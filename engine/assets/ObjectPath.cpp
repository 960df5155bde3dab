/*
 * Translates between text paths and the objects or components of a tree. Resolve splits a path at
 * '#', walks to the object by name and lets FindComponent pick the component, while Describe goes
 * the other way and builds a path by climbing from the target to the root. Both directions count
 * components with IsOfType and skip destroyed ones, and they must keep doing so alike, or a
 * described index would lead to another component.
 */
#include "engine/assets/ObjectPath.h"

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

// The registered isInstance test decides when there is one; otherwise only an exact type name
// matches.
bool IsOfType(const Component& component, const TypeInfo* info, std::string_view typeName) {
    if (info && info->isInstance) return info->isInstance(component);
    return component.TypeName() == typeName;
}

}  // namespace

Object* ObjectPath::Resolve(GameObject& root, std::string_view path, std::string& error) {
    const size_t hash = path.find('#');
    // Without a '#', hash is npos and substr takes the whole path.
    std::string_view objectPart = path.substr(0, hash);
    // "./A/B" means the same as "A/B", and "./" alone is left empty, which names the root.
    if (objectPart.starts_with("./")) objectPart.remove_prefix(2);
    if (objectPart == ".") objectPart = {};

    GameObject* object = &root;
    if (!objectPart.empty()) {
        object = root.Find(objectPart);
        if (!object) {
            error = "no object '" + std::string(objectPart) + "' under '" + root.Name() + "'";
            return nullptr;
        }
    }
    if (hash == std::string_view::npos) return object;

    std::string_view typePart = path.substr(hash + 1);
    int index = 0;
    if (const size_t open = typePart.find('['); open != std::string_view::npos) {
        // For "Type[1]" the size is 7 and open is 4, so one character, "1", is taken. For "Type["
        // the count wraps around to a huge value, substr stops at the end, and from_chars fails on
        // the empty text.
        const std::string_view digits = typePart.substr(open + 1, typePart.size() - open - 2);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The end test refuses "[1x]", where from_chars stops at the x, and the ']' test refuses
        // "[12".
        if (!typePart.ends_with(']') || ec != std::errc() || end != digits.data() + digits.size() ||
            index < 0) {
            error = "malformed component index in '" + std::string(path) + "'";
            return nullptr;
        }
        typePart = typePart.substr(0, open);
    }
    if (typePart.empty()) {
        error = "no component type after '#' in '" + std::string(path) + "'";
        return nullptr;
    }
    return FindComponent(*object, typePart, index, error);
}

Component* ObjectPath::FindComponent(const GameObject& object, std::string_view typeName, int index,
                                     std::string& error) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    int seen = 0;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed() || !IsOfType(*component, info, typeName)) continue;
        // Compares before counting up, so index 1 passes over the first match and returns the
        // second.
        if (seen++ == index) return component.get();
    }
    if (!info) {
        error = "unknown component type '" + std::string(typeName) + "'";
    } else if (seen > 0) {
        error = "'" + object.Name() + "' has " + std::to_string(seen) + " " + std::string(typeName) +
                " component(s), no index " + std::to_string(index);
    } else {
        error = "'" + object.Name() + "' has no " + std::string(typeName) + " component";
    }
    return nullptr;
}

std::optional<std::string> ObjectPath::Describe(const GameObject& root, const Object& target) {
    const GameObject* object = nullptr;
    std::string suffix;
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        object = &component->GameObject();
        const std::string_view typeName = component->TypeName();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        int index = 0;
        for (const auto& c : object->Components()) {
            // Counts the matches ahead of the component; with one before it the suffix becomes
            // "#Type[1]".
            if (c.get() == component) break;
            if (!c->IsDestroyed() && IsOfType(*c, info, typeName)) ++index;
        }
        suffix = "#" + std::string(typeName);
        if (index > 0) suffix += "[" + std::to_string(index) + "]";
    } else if (const auto* transform = dynamic_cast<const Transform*>(&target)) {
        // A transform gets the path of its game object, so resolving that path yields the object
        // and not the transform.
        object = &transform->GameObject();
    } else {
        object = dynamic_cast<const GameObject*>(&target);
    }
    if (!object) return std::nullopt;

    std::vector<const std::string*> names;
    const Transform* t = &object->Transform();
    while (t && t != &root.Transform()) {
        names.push_back(&t->GameObject().Name());
        t = t->Parent();
    }
    // The climb ran past the top without meeting root, so the target lies outside its tree.
    if (!t) return std::nullopt;
    std::string path;
    // Names were gathered from the target upwards, so "Hips", "Visual" is read backwards into
    // "Visual/Hips".
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path + suffix;
}

}  // namespace eng
