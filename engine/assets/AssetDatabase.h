// Every asset under one folder (assets/, or the --assets DIR of the app), by id:
// the file's path relative to the folder without its extension, with '/'
// ("templates/enemies/EnemyRifle"). The first folder of the path gives the kind:
//   templates/**.json  a template: a prototype object tree (see ObjectBuilder)
//   configs/**.json    a configuration asset {"type": "RegisteredConfig", fields...}
//   scenes/NAME.json   a scene, read by SceneManager
//   a registered kind  whatever its loader makes (sounds, materials, ...)
//   anything else      a text asset: the raw text, its name the file stem
// Assets load lazily on first use and stay until the database goes, so
// pointers to them (AssetRef) are stable and asking twice gives the same
// object. A failed load is reported once, naming the file, and reads as
// missing afterwards. One database per engine, reached as an engine system.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/JsonTextCaps.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

struct TypeInfo;

/// One file handed to a kind's loader.
struct AssetSource {
    std::string id;              ///< "sounds/Shot"
    std::string file;            ///< Relative to the asset folder, for error texts: "sounds/Shot.json".
    std::filesystem::path path;  ///< Where it is on disk.
    std::string text;            ///< The file's content.
};

/// What a loader makes: an object of some type, kept by the database.
struct LoadedAsset {
    const std::type_info* type = &typeid(void);
    std::shared_ptr<void> object;  ///< Empty when the load failed (the loader logs why).

    template <class T>
    static LoadedAsset Of(std::shared_ptr<T> object) {
        return {&typeid(T), std::static_pointer_cast<void>(std::move(object))};
    }
};

class AssetDatabase final : public EngineSystem {
public:
    using Loader = std::function<LoadedAsset(AssetDatabase&, const AssetSource&)>;
    /// Layer number of a layer name, or nullopt for an unknown name.
    using LayerResolver = std::function<std::optional<int>(std::string_view name)>;

    /// Over "assets" in the working directory until SetRoot is called.
    AssetDatabase();
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase() override;
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The current engine's database (created on first use); nullptr without an engine.
    static AssetDatabase* Current();

    /// Points the database at another folder; everything loaded so far is dropped,
    /// so call it before anything is loaded.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return _root; }

    bool Exists(std::string_view id) const;
    /// Ids under a folder ("templates/enemies"), or all ids; sorted.
    std::vector<std::string> Ids(std::string_view folder = {}) const;
    /// The asset's file relative to the folder ("templates/x.json"); id + ".json" when there is none.
    std::string FileOf(std::string_view id) const;

    /// The prototype of a template (inactive, outside any scene; inspect it, or
    /// Instantiate it); nullptr and an error naming the file when it is missing or broken.
    GameObject* GetTemplate(std::string_view id);
    const TextAsset* GetText(std::string_view id) { return Get<TextAsset>(id); }
    /// A typed asset: a template as GameObject or as a component type of its root,
    /// a configuration asset by its registered type, a text asset, a registered
    /// kind's type. nullptr and an error when missing or of another type.
    template <class T>
    T* Get(std::string_view id) {
        std::string error;
        void* (*fromObject)(Object*) = nullptr;
        if constexpr (std::is_polymorphic_v<T> && !std::is_same_v<T, GameObject>) {
            fromObject = [](Object* root) -> void* { return detail::ResolveRefTarget<T>(root); };
        }
        void* asset = Find(id, typeid(T), fromObject, error);
        if (!asset) ReportMissing(id, error);
        return static_cast<T*>(asset);
    }

    /// The parsed JSON of a file (scenes and other documents); nullopt and an
    /// error naming the file when it is missing or not JSON.
    std::optional<nlohmann::json> ReadJson(std::string_view id);

    /// Caps on every JSON document the database parses (templates, configurations, scenes);
    /// the largest shipped one is 29 KB and 20 levels deep.
    static constexpr JsonTextCaps kDocumentCaps{.maxBytes = 4u << 20, .maxDepth = 64};
    /// Parses a document as the database does (comments allowed, caps kept); nullopt and an
    /// error "FILE: ..." when it breaks a cap or is not JSON.
    static std::optional<nlohmann::json> ParseDocument(std::string_view text, const std::string& file);
    /// A configuration asset {"type": "RegisteredConfig", fields...} from its parsed document, with
    /// its registered type in info; nullptr, with errors naming file and the member, when the type
    /// is missing or unknown.
    std::shared_ptr<void> ReadConfig(const nlohmann::json& document, const std::string& file,
                                     const TypeInfo*& info);

    /// A loader for every file under folder ("sounds"); replaces the text kind there.
    void RegisterKind(std::string folder, Loader loader);
    /// Turns a template's "layer": "<name>" into a number; the application sets it from its layer table.
    void SetLayerResolver(LayerResolver resolver) { _layerResolver = std::move(resolver); }
    std::optional<int> ResolveLayer(std::string_view name) const;

    /// Loads every asset now (scenes are only parsed); returns how many failed.
    int LoadAll();

    // For readers and builders.
    /// The asset as type (fromObject finds a component type on a template's root);
    /// nullptr with the reason in error. A template or configuration asset still
    /// loading (a reference cycle) is returned as it is, complete by the end of the load.
    void* Find(std::string_view id, const std::type_info& type, void* (*fromObject)(Object*),
               std::string& error);
    /// A fully loaded template to nest in another; nullptr with the reason (a template that includes itself).
    GameObject* TemplateForInstance(std::string_view id, std::string& error);

private:
    enum class Kind { Template, Config, Scene, Text, Custom };
    enum class State { Unloaded, Loading, Loaded, Failed };
    struct Entry {
        std::string id;
        std::string file;
        std::filesystem::path path;
        Kind kind = Kind::Text;
        State state = State::Unloaded;
        std::type_index type = typeid(void);
        std::string typeName;  ///< For error texts: "template", "text asset", ...
        std::shared_ptr<void> object;
        std::unique_ptr<GameObject> prototype;
    };

    void EnsureIndexed() const;
    Entry* Lookup(std::string_view id);
    Kind KindOf(std::string_view folder) const;
    void Load(Entry& entry);
    void LoadTemplate(Entry& entry);
    void LoadConfig(Entry& entry);
    std::optional<std::string> ReadText(const Entry& entry);
    std::optional<nlohmann::json> ParseJson(const Entry& entry);
    void* ObjectOf(const Entry& entry) const;
    void ReportMissing(std::string_view id, const std::string& error) const;

    std::filesystem::path _root;
    mutable bool _indexed = false;
    mutable std::map<std::string, Entry, std::less<>> _entries;
    std::map<std::string, Loader, std::less<>> _loaders;
    LayerResolver _layerResolver;
};

}  // namespace eng
