/*
 * Maps the files below one folder to ids, builds an asset when it is first asked for, and returns
 * raw pointers to objects the entries own. The folder is scanned once, by whichever query comes
 * first. A typed request goes through Find, which looks the entry up, has Load build it if
 * untouched, and then matches the recorded type against the wanted one. Load picks the reader by
 * the id's top folder and leaves the outcome in the entry's state, so a failed entry is not tried
 * again. Loaders and builders may call back into the database while an entry is still marked
 * Loading.
 */
#include "engine/assets/AssetDatabase.h"

#include <fstream>
#include <sstream>

#include "engine/assets/JsonReader.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/TypeName.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// "sounds/ui/Click" gives "sounds"; an id without a slash gives an empty view. The result points
// into id's characters, so it must not outlive them.
std::string_view TopFolder(std::string_view id) {
    const size_t slash = id.find('/');
    return slash == std::string_view::npos ? std::string_view{} : id.substr(0, slash);
}

// "templates/enemies/EnemyRifle" gives "EnemyRifle"; an id without a slash is returned whole.
std::string Stem(std::string_view id) {
    const size_t slash = id.rfind('/');
    return std::string(slash == std::string_view::npos ? id : id.substr(slash + 1));
}

}  // namespace

AssetDatabase::AssetDatabase() : _root("assets") {}

AssetDatabase::AssetDatabase(fs::path root) : _root(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase* AssetDatabase::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetSystem<AssetDatabase>() : nullptr;
}

// Clearing the entries frees the prototypes, so template pointers handed out earlier dangle.
// Registered loaders and the layer resolver stay, and the next query scans the new folder.
void AssetDatabase::SetRoot(fs::path root) {
    _entries.clear();
    _indexed = false;
    _root = std::move(root);
}

void AssetDatabase::EnsureIndexed() const {
    if (_indexed) return;
    // Set before the scan, so a missing folder is logged once and not looked for on each query.
    // Files added later stay unknown until SetRoot resets the flag.
    _indexed = true;
    std::error_code ec;
    if (!fs::is_directory(_root, ec)) {
        Log::Error("AssetDatabase: the asset folder '" + _root.string() + "' does not exist");
        return;
    }
    std::vector<fs::path> files;
    // The error_code overloads keep the walk from throwing on file system errors. An error ends
    // the loop, and the files gathered up to then are still indexed.
    for (auto it = fs::recursive_directory_iterator(_root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (name.starts_with('.')) {
            // Without this the next increment would descend into the dot folder and index its
            // files.
            if (it->is_directory(entryError)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(entryError)) files.push_back(it->path());
    }
    if (ec) Log::Error("AssetDatabase: cannot read '" + _root.string() + "': " + ec.message());
    // Directory order is unspecified. Sorting makes the same file win a shared id on every run:
    // "a/x.json" comes before "a/x.txt", so the first is kept.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(_root).generic_string();
        // Only the last extension goes: "sounds/Shot.json" becomes "sounds/Shot", while
        // "sounds/Shot.v2.json" becomes "sounds/Shot.v2". The generic form keeps '/' as the
        // separator on Windows too.
        std::string id = fs::path(file).replace_extension().generic_string();
        if (const auto existing = _entries.find(id); existing != _entries.end()) {
            Warn("AssetDatabase",
                 "'" + file + "' and '" + existing->second.file + "' share the id '" + id + "'",
                 "'" + existing->second.file + "' is used");
            continue;
        }
        Entry entry;
        entry.id = id;
        entry.file = file;
        entry.path = path;
        _entries.emplace(std::move(id), std::move(entry));
    }
}

// The pointer stays valid while other entries load, because map nodes do not move; SetRoot ends
// its life.
AssetDatabase::Entry* AssetDatabase::Lookup(std::string_view id) {
    EnsureIndexed();
    const auto it = _entries.find(id);
    return it == _entries.end() ? nullptr : &it->second;
}

bool AssetDatabase::Exists(std::string_view id) const {
    EnsureIndexed();
    return _entries.find(id) != _entries.end();
}

std::vector<std::string> AssetDatabase::Ids(std::string_view folder) const {
    EnsureIndexed();
    std::string prefix(folder);
    // The added slash keeps "templates" from matching "templates_old/x". An empty prefix stays
    // empty and matches every id.
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    std::vector<std::string> ids;
    for (const auto& [id, entry] : _entries) {
        if (id.starts_with(prefix)) ids.push_back(id);
    }
    return ids;
}

std::string AssetDatabase::FileOf(std::string_view id) const {
    EnsureIndexed();
    const auto it = _entries.find(id);
    return it == _entries.end() ? std::string(id) + ".json" : it->second.file;
}

void AssetDatabase::RegisterKind(std::string folder, Loader loader) {
    if (folder == "templates" || folder == "configs" || folder == "scenes") {
        Fail("AssetDatabase", "the folder '" + folder + "' has a built-in kind",
             "the loader is not registered");
        return;
    }
    // A second loader for a folder replaces the first. The kind is chosen when an entry loads, so
    // assets already loaded keep the object they have.
    _loaders[std::move(folder)] = std::move(loader);
}

std::optional<int> AssetDatabase::ResolveLayer(std::string_view name) const {
    // Until a resolver is set, every layer name counts as unknown.
    if (!_layerResolver) return std::nullopt;
    return _layerResolver(name);
}

AssetDatabase::Kind AssetDatabase::KindOf(std::string_view folder) const {
    if (folder == "templates") return Kind::Template;
    if (folder == "configs") return Kind::Config;
    if (folder == "scenes") return Kind::Scene;
    if (_loaders.find(folder) != _loaders.end()) return Kind::Custom;
    return Kind::Text;
}

std::optional<std::string> AssetDatabase::ReadText(const Entry& entry) {
    // Binary mode keeps the bytes as they are on disk, with no line ending translation on Windows.
    std::ifstream in(entry.path, std::ios::binary);
    if (!in) {
        Log::Error(entry.file + ": cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not an error: inserting nothing sets the fail bit of text, not of in, and
    // the result is an empty string.
    if (in.bad()) {
        Log::Error(entry.file + ": cannot be read");
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<json> AssetDatabase::ParseDocument(std::string_view text, const std::string& file) {
    // The caps are checked on the raw text, before the parser builds anything from it.
    if (const std::optional<std::string> overCap = kDocumentCaps.Check(text)) {
        Log::Error(file + ": (document): " + *overCap);
        return std::nullopt;
    }
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        Log::Error(file + ": not valid JSON: " + e.what());
        return std::nullopt;
    }
}

std::optional<json> AssetDatabase::ParseJson(const Entry& entry) {
    const std::optional<std::string> text = ReadText(entry);
    if (!text) return std::nullopt;
    return ParseDocument(*text, entry.file);
}

// Reads and parses the file anew on each call; the entry's state and object are left alone.
std::optional<json> AssetDatabase::ReadJson(std::string_view id) {
    Entry* entry = Lookup(id);
    if (!entry) {
        Log::Error(std::string(id) + ".json: no such asset file under '" + _root.string() + "'");
        return std::nullopt;
    }
    return ParseJson(*entry);
}

// Expects an Unloaded entry. The state becomes Loading before any reader runs, because a reader
// may reach this same entry again through Find, which would otherwise start a second load inside
// the first.
void AssetDatabase::Load(Entry& entry) {
    entry.kind = KindOf(TopFolder(entry.id));
    entry.state = State::Loading;
    switch (entry.kind) {
        case Kind::Template:
            LoadTemplate(entry);
            break;
        case Kind::Config:
            LoadConfig(entry);
            break;
        case Kind::Scene:
            // Scenes are built by SceneManager; loading one here only checks that it parses.
            entry.state = ParseJson(entry) ? State::Loaded : State::Failed;
            // Returns early because a scene keeps neither object nor prototype, so the test at the
            // end would mark it Failed.
            return;
        case Kind::Text: {
            std::optional<std::string> text = ReadText(entry);
            if (text) {
                entry.type = typeid(TextAsset);
                entry.typeName = TypeDisplayName(typeid(TextAsset));
                entry.object = std::make_shared<TextAsset>(entry.id, Stem(entry.id), std::move(*text));
            }
            break;
        }
        case Kind::Custom: {
            std::optional<std::string> text = ReadText(entry);
            if (text) {
                const AssetSource source{entry.id, entry.file, entry.path, std::move(*text)};
                // Copied: a loader may register further kinds while it runs.
                const Loader loader = _loaders.find(TopFolder(entry.id))->second;
                LoadedAsset loaded;
                try {
                    loaded = loader(*this, source);
                } catch (const std::exception& e) {
                    // A loader that throws is reported like any broken file; nothing leaves the asset layer.
                    Log::Error(entry.file + ": cannot be loaded: " + e.what());
                    loaded = {};
                }
                // A default LoadedAsset carries typeid(void), so this dereference also holds after
                // a loader threw; the empty object then makes the entry Failed.
                entry.type = *loaded.type;
                entry.typeName = TypeDisplayName(*loaded.type);
                entry.object = std::move(loaded.object);
            }
            break;
        }
    }
    // The readers above need not report failure themselves: returning without having stored
    // anything is what marks the entry Failed.
    entry.state = (entry.object || entry.prototype) ? State::Loaded : State::Failed;
}

// Works in two steps: CreateDetached makes the object tree, then ApplyFields fills it in. Only a
// document that does not parse or a tree that cannot be created fails the entry.
void AssetDatabase::LoadTemplate(Entry& entry) {
    const std::optional<json> document = ParseJson(entry);
    if (!document) return;
    ObjectBuilder builder(*this, entry.file, *document, "", Stem(entry.id));
    entry.prototype = builder.CreateDetached();
    if (!entry.prototype) return;
    entry.type = typeid(GameObject);
    entry.typeName = "template";
    // Registered before the fields are read, so templates may refer to each other.
    builder.ApplyFields();
}

void AssetDatabase::LoadConfig(Entry& entry) {
    const std::optional<json> document = ParseJson(entry);
    if (!document) return;
    const TypeInfo* info = nullptr;
    entry.object = ReadConfig(*document, entry.file, info);
    if (!entry.object) return;
    // ReadConfig returns an object only after it has found the type, so info is not null here.
    entry.type = info->type;
    entry.typeName = "configuration asset of type " + info->name;
}

std::shared_ptr<void> AssetDatabase::ReadConfig(const json& document, const std::string& file,
                                                const TypeInfo*& info) {
    ReadContext context{file, this};
    if (!JsonReader::CheckObject(document, context, "")) return {};
    const auto type = document.find("type");
    if (type == document.end() || !type->is_string()) {
        context.Error("type", type == document.end() ? std::string("missing (the configuration type name)")
                                                     : "expected string, got " + JsonReader::KindOf(*type));
        return {};
    }
    info = TypeRegistry::Find(type->get_ref<const std::string&>());
    // A type that is registered but has no createConfig, so is no configuration type, is refused
    // like an unknown name.
    if (!info || !info->createConfig) {
        context.Error("type", "unknown configuration type '" + type->get<std::string>() + "'");
        return {};
    }
    std::shared_ptr<void> config = info->createConfig();
    JsonReader reader(document, context, "");
    // The object is returned whatever the reader reports about single fields; null is only for a
    // document without a usable type.
    info->reflectConfig(config.get(), reader);
    return config;
}

// A void pointer must be cast back to the type it was made from, which is GameObject for a
// prototype and the entry's recorded type otherwise.
void* AssetDatabase::ObjectOf(const Entry& entry) const {
    return entry.prototype ? static_cast<void*>(entry.prototype.get()) : entry.object.get();
}

void* AssetDatabase::Find(std::string_view id, const std::type_info& type, void* (*fromObject)(Object*),
                          std::string& error) {
    Entry* entry = Lookup(id);
    if (!entry) {
        error = "no such asset";
        return nullptr;
    }
    if (entry->state == State::Unloaded) Load(*entry);
    // A Loading entry passes if its object is already stored. When template A refers to B and B
    // back to A, B receives A's prototype although A's fields are still being read.
    if (entry->state == State::Failed || !ObjectOf(*entry)) {
        error = entry->state == State::Loading ? "'" + entry->file + "' refers back to itself while loading"
                                               : "'" + entry->file + "' failed to load";
        // Even a scene that parsed well ends up here, since it stores no object; this text
        // replaces the misleading "failed to load".
        if (entry->kind == Kind::Scene) error = "'" + entry->file + "' is a scene, not an asset to refer to";
        return nullptr;
    }
    // The match is exact: asking for a base class of a configuration type does not find it.
    if (std::type_index(type) == entry->type) return ObjectOf(*entry);
    if (entry->prototype && fromObject) {
        if (void* component = fromObject(entry->prototype.get())) return component;
        error = "the template '" + entry->id + "' has no " + TypeDisplayName(type) + " on its root";
        return nullptr;
    }
    error = "'" + entry->id + "' is a " + entry->typeName + ", not a " + TypeDisplayName(type);
    return nullptr;
}

GameObject* AssetDatabase::TemplateForInstance(std::string_view id, std::string& error) {
    Entry* entry = Lookup(id);
    // Must come before Find, which would hand out the half-read prototype. That is enough for a
    // reference, but not for nesting, which needs the finished template.
    if (entry && entry->state == State::Loading) {
        error = "the template includes itself";
        return nullptr;
    }
    void* found = Find(id, typeid(GameObject), nullptr, error);
    return static_cast<GameObject*>(found);
}

void AssetDatabase::ReportMissing(std::string_view id, const std::string& error) const {
    Log::Error(FileOf(id) + ": " + error);
}

GameObject* AssetDatabase::GetTemplate(std::string_view id) {
    return Get<GameObject>(id);
}

int AssetDatabase::LoadAll() {
    EnsureIndexed();
    int failed = 0;
    for (auto& [id, entry] : _entries) {
        if (entry.state == State::Unloaded) Load(entry);
        // Loading one entry can load others further on in the map. Counting by state includes
        // those, and also failures from before this call.
        if (entry.state == State::Failed) ++failed;
    }
    return failed;
}

}  // namespace eng
