// Paths that name an object or component inside one tree, as authored in
// references ("ref:Visual/Hips#Rigidbody") and template overrides
// ("Visual/Hips#Rigidbody"):
//   ""  or "."          the root object itself
//   "A/B"               a descendant, by names from the root
//   "A/B#Type"          the first component of Type (or derived from it) on A/B
//   "#Type[1]"          the second such component on the root
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Component;
class GameObject;
class Object;

class ObjectPath {
public:
    /// The object or component path names under root; nullptr and a reason in error.
    static Object* Resolve(GameObject& root, std::string_view path, std::string& error);
    /// The component of the registered type name (index-th match, 0-based) on object.
    static Component* FindComponent(const GameObject& object, std::string_view typeName, int index,
                                    std::string& error);
    /// The path of target (a game object, transform or component) relative to root,
    /// or nullopt when target is not inside root's tree.
    static std::optional<std::string> Describe(const GameObject& root, const Object& target);
};

}  // namespace eng
