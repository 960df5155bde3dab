/*
 * Turns a JSON description into a tree of game objects in two passes. The first pass walks the
 * description recursively, creates each object, copies its template into it, sets its own members
 * and adds bare components, while it queues component fields and overrides. The second pass,
 * ApplyFields, drains those queues once the whole tree exists, so a reference can name an object
 * that comes later in the text. Both passes report through one ReadContext, and a broken part is
 * logged and skipped while the rest is still built. The queues hold raw pointers into the tree and
 * the description, so both must stay alive until the second pass is done.
 */
#include "engine/assets/ObjectBuilder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldCloner.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

using nlohmann::json;

// Valid layers are 0 to 31. The range error in ApplyObjectMembers spells out that 31, so change
// the two together.
constexpr int kLayerCount = 32;

}  // namespace

ObjectBuilder::ObjectBuilder(AssetDatabase& assets, std::string file, const json& description,
                             std::string path, std::string defaultName)
    : _assets(assets),
      _description(description),
      _path(std::move(path)),
      _defaultName(std::move(defaultName)) {
    _context.file = std::move(file);
    _context.assets = &assets;
}

// Passing no parent makes CreateNode hand the root to owned. When the description is refused,
// owned is still empty and the caller gets nullptr.
std::unique_ptr<GameObject> ObjectBuilder::CreateDetached() {
    std::unique_ptr<GameObject> owned;
    CreateNode(_description, nullptr, &owned, _path, _defaultName);
    return owned;
}

GameObject* ObjectBuilder::CreateUnder(Transform& parent) {
    return CreateNode(_description, &parent, nullptr, _path, _defaultName);
}

// Uses either parent or owned: with a parent, owned may be null; without one, owned must point to
// a unique_ptr. Each nullptr return comes before the object is created, so a refused node leaves
// no half-made object in the tree.
GameObject* ObjectBuilder::CreateNode(const json& node, Transform* parent, std::unique_ptr<GameObject>* owned,
                                      const std::string& path, const std::string& defaultName) {
    if (!node.is_object()) {
        _context.Error(path, "expected an object" + JsonReader::Got(node));
        return nullptr;
    }
    GameObject* prototype = nullptr;
    if (const auto it = node.find("template"); it != node.end()) {
        const std::string memberPath = JsonReader::Join(path, "template");
        // The is_string test must come first, because get_ref throws on a value of another kind.
        if (!it->is_string() || !it->get_ref<const std::string&>().starts_with(JsonReader::kAssetPrefix)) {
            _context.Error(memberPath, "expected \"asset:templates/...\"" + JsonReader::Got(*it));
            return nullptr;
        }
        const std::string& text = it->get_ref<const std::string&>();
        std::string why;
        prototype = _assets.TemplateForInstance(text.substr(JsonReader::kAssetPrefix.size()), why);
        if (!prototype) {
            _context.Error(memberPath, "'" + text + "': " + why);
            return nullptr;
        }
    }

    GameObject* object = nullptr;
    if (parent) {
        object = GameObject::Create(defaultName, parent);
    } else {
        *owned = GameObject::CreateDetached(defaultName);
        object = owned->get();
    }
    // Stays off while members, components and children are added; the wanted state is set at the
    // end.
    object->SetActive(false);
    // The outermost node gets here before its children are created, so _root is the root of the
    // whole description, which ApplyFields later uses to resolve "ref:".
    if (!_root) _root = object;

    // The copy comes before the node's own members are read, so that those members replace what
    // the template says.
    if (prototype) {
        FieldCloner cloner;
        CloneInto(*prototype, *object, cloner);
    }
    ApplyObjectMembers(node, *object, path);
    // Read from the prototype, since object itself was switched off above.
    const bool active = prototype ? prototype->ActiveSelf() : true;
    bool wantActive = active;
    if (const auto it = node.find("active"); it != node.end()) {
        if (!JsonReader::Read(*it, wantActive, _context, JsonReader::Join(path, "active")))
            wantActive = active;
    }
    // A node's components are queued before those of its children, so ApplyFields reads the tree
    // from parent to child.
    AddComponents(node, *object, path);
    AddChildren(node, *object, path);

    // Queued after AddChildren, so overrides of instances nested in this node's "children" are
    // applied first, and this node's own overrides win where both set the same field.
    if (const auto it = node.find("overrides"); it != node.end()) {
        if (prototype) {
            // Keeps a pointer into the description, not a copy.
            _overrides.push_back({object, &*it, path});
        } else {
            _context.Error(JsonReader::Join(path, "overrides"),
                           "only an instance of a \"template\" has overrides");
        }
    }
    object->SetActive(wantActive);
    return object;
}

// An instance keeps what its template says wherever a member is absent.
void ObjectBuilder::ApplyObjectMembers(const json& node, GameObject& object, const std::string& path) {
    // Here and for the members below, the read goes into a local that starts as the object's
    // current value, and the setter runs only when the read succeeds. A bad value therefore leaves
    // the object as it was.
    if (const auto it = node.find("name"); it != node.end()) {
        std::string name = object.Name();
        if (JsonReader::Read(*it, name, _context, JsonReader::Join(path, "name")))
            object.SetName(std::move(name));
    }
    if (const auto it = node.find("layer"); it != node.end()) {
        const std::string memberPath = JsonReader::Join(path, "layer");
        if (it->is_string()) {
            const std::string& name = it->get_ref<const std::string&>();
            if (const auto layer = _assets.ResolveLayer(name)) {
                object.SetLayer(*layer);
            } else {
                _context.Error(memberPath, "unknown layer '" + name + "'");
            }
        } else {
            int layer = object.Layer();
            if (JsonReader::Read(*it, layer, _context, memberPath)) {
                // 31 passes; -1 and 32 are reported and the layer is left alone.
                if (layer >= 0 && layer < kLayerCount) {
                    object.SetLayer(layer);
                } else {
                    _context.Error(memberPath, "layer " + std::to_string(layer) + " is out of range [0, 31]");
                }
            }
        }
    }
    Transform& t = object.Transform();
    if (const auto it = node.find("position"); it != node.end()) {
        Vector3 v = t.LocalPosition();
        if (JsonReader::Read(*it, v, _context, JsonReader::Join(path, "position"))) t.SetLocalPosition(v);
    }
    if (const auto it = node.find("rotation"); it != node.end()) {
        Quaternion q = t.LocalRotation();
        if (JsonReader::Read(*it, q, _context, JsonReader::Join(path, "rotation"))) t.SetLocalRotation(q);
    }
    if (const auto it = node.find("scale"); it != node.end()) {
        Vector3 v = t.LocalScale();
        if (JsonReader::Read(*it, v, _context, JsonReader::Join(path, "scale"))) t.SetLocalScale(v);
    }
}

const json* ObjectBuilder::ListMember(const json& node, const char* member, const std::string& path) {
    const auto list = node.find(member);
    if (list == node.end()) return nullptr;
    if (!list->is_array()) {
        _context.Error(JsonReader::Join(path, member), "expected an array" + JsonReader::Got(*list));
        return nullptr;
    }
    return &*list;
}

// Creates the components in list order but leaves their fields for ApplyFields. A bad entry is
// reported and skipped, and the index in later error paths still matches the position in the JSON
// list.
void ObjectBuilder::AddComponents(const json& node, GameObject& object, const std::string& path) {
    const json* list = ListMember(node, "components", path);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string index = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            _context.Error(JsonReader::Join(path, index), "expected an object" + JsonReader::Got(entry));
            continue;
        }
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            _context.Error(
                JsonReader::Join(path, index + ".type"),
                type == entry.end() ? std::string("missing") : "expected string" + JsonReader::Got(*type));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        // For the first entry of the second child this gives "children[1].components[0]
        // (EnemyBase)".
        const std::string componentPath = JsonReader::Join(path, index + " (" + typeName + ")");
        const TypeInfo* info = TypeRegistry::Find(typeName);
        // A type can be registered without being a component; it then has no createComponent, and
        // gets its own message.
        if (!info || !info->createComponent) {
            _context.Error(componentPath, info ? "'" + typeName + "' is not a component type"
                                               : "unknown component type '" + typeName + "'");
            continue;
        }
        Component* component = object.AddComponent(info->createComponent());
        // When no component comes back, nothing is queued, so ApplyFields never meets a null
        // pointer.
        if (!component) continue;
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            bool on = true;
            if (JsonReader::Read(*enabled, on, _context, JsonReader::Join(componentPath, "enabled"))) {
                component->SetEnabled(on);
            }
        }
        // A copy, because the description is const and must keep its keys. If "type" stayed in,
        // the reader would apply the component's type name to a field called "type".
        nlohmann::json fields = entry;
        fields.erase("type");
        fields.erase("enabled");
        _components.push_back({component, std::move(fields), componentPath});
    }
}

void ObjectBuilder::AddChildren(const json& node, GameObject& object, const std::string& path) {
    const json* list = ListMember(node, "children", path);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        // The result can be dropped: a broken child has already been reported, and its siblings
        // are still built.
        CreateNode((*list)[i], &object.Transform(), nullptr,
                   JsonReader::Join(path, "children[" + std::to_string(i) + "]"), "GameObject");
    }
}

// Runs after CreateDetached or CreateUnder, and does nothing if they built no root. Both queues
// are emptied at the end, so a second call applies nothing again.
void ObjectBuilder::ApplyFields(GameObject* sceneRoot) {
    if (!_root) return;
    _context.refRoot = _root;
    _context.sceneRoot = sceneRoot;
    for (const PendingComponent& pending : _components) {
        JsonReader reader(pending.fields, _context, pending.path);
        pending.component->Reflect(reader);
        // Checked once all fields are in; a problem is logged and counted, but the component
        // stays.
        ReportFieldProblem(*pending.component, pending.path);
    }
    // Overrides come after every component's fields, so they have the last word.
    for (const PendingOverrides& pending : _overrides)
        ApplyOverrides(pending);
    _components.clear();
    _overrides.clear();
}

void ObjectBuilder::ApplyOverrides(const PendingOverrides& pending) {
    const std::string path = JsonReader::Join(pending.path, "overrides");
    if (!JsonReader::CheckObject(*pending.overrides, _context, path)) return;
    for (const auto& [key, fields] : pending.overrides->items()) {
        const std::string memberPath = path + "." + key;
        // "Rigidbody" becomes "#Rigidbody", a component of the instance root, while
        // "Hips#Rigidbody" is used as it stands.
        const std::string target = key.find('#') == std::string::npos ? "#" + key : key;
        std::string why;
        // Keys are resolved from the instance, however deep it sits in the tree, whereas "ref:"
        // values inside the fields still resolve from _root.
        Object* found = ObjectPath::Resolve(*pending.instance, target, why);
        auto* component = dynamic_cast<Component*>(found);
        if (!component) {
            _context.Error(memberPath, found ? "an override must name a component ('Path#Type')" : why);
            continue;
        }
        if (!JsonReader::CheckObject(fields, _context, memberPath)) continue;
        JsonReader reader(fields, _context, memberPath);
        component->Reflect(reader);
        ReportFieldProblem(*component, memberPath);
    }
}

void ObjectBuilder::ReportFieldProblem(const Component& component, const std::string& path) {
    if (const std::optional<Component::FieldProblem> problem = component.CheckFields())
        _context.Error(JsonReader::Join(path, problem->member), problem->problem);
}

}  // namespace eng
