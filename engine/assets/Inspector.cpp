/*
 * Turns live objects and their reflected fields into JSON. ObjectToJson writes an object's own
 * entries, calls ComponentToJson for its components and recurses into its children;
 * ComponentToJson hands an Inspector to Component::Reflect, which reports fields through Visit.
 * Visit passes each field to ValueToJson, a switch on the field kind that calls back into itself
 * for list elements and through a nested Inspector for structs. The root handed along with the
 * values decides only how object references are spelled.
 */
#include "engine/assets/Inspector.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <typeindex>

#include "engine/assets/ObjectPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

using nlohmann::json;

/// A float as the double with the same shortest decimal form, so 0.1f prints as 0.1.
json Number(float value) {
    // JSON has no literal for these values. Infinities become strings, which Tangent in
    // JsonReader.cpp reads back for curve keys; NaN fails both comparisons and becomes null.
    if (!std::isfinite(value)) return value > 0 ? json("inf") : value < 0 ? json("-inf") : json(nullptr);
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that still identify the float. It
    // adds no terminator, so one is stored at result.ptr before strtod reads the buffer. Widening
    // 0.1f directly would print 0.10000000149011612.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

json Vec(std::initializer_list<float> values) {
    json out = json::array();
    for (float v : values)
        out.push_back(Number(v));
    return out;
}

// Tries the path from root first and falls back to a path from the target's own topmost object.
// Gives null when the target is not a component, transform or game object, or when no path can be
// described.
json RefToJson(const Object& target, const GameObject* root) {
    if (root) {
        if (const auto path = ObjectPath::Describe(*root, target)) return "ref:" + *path;
    }
    const GameObject* object = nullptr;
    if (const auto* c = dynamic_cast<const Component*>(&target)) object = &c->GameObject();
    if (const auto* t = dynamic_cast<const Transform*>(&target)) object = &t->GameObject();
    if (!object) object = dynamic_cast<const GameObject*>(&target);
    if (!object) return nullptr;
    const GameObject& otherRoot = const_cast<GameObject*>(object)->Transform().Root().GameObject();
    const auto path = ObjectPath::Describe(otherRoot, target);
    if (!path) return nullptr;
    std::string text = "ref:/" + otherRoot.Name();
    // A path starting with '#' attaches straight to the root's name. With a root called Level,
    // "A/B" gives "ref:/Level/A/B", "#X" gives "ref:/Level#X" and an empty path gives
    // "ref:/Level".
    if (!path->empty() && !path->starts_with('#')) text += "/";
    return text + *path;
}

}  // namespace

// out is kept by reference and must outlive the Inspector.
Inspector::Inspector(json& out, const GameObject* root) : _out(out), _root(root) {}

// Assigns by key, so a name visited twice keeps the later value.
void Inspector::Visit(const char* name, void* value, const FieldType& type) {
    _out[name] = ValueToJson(value, type, _root);
}

// The casts are unchecked: value must point at storage of exactly the type that type.kind names.
json Inspector::ValueToJson(void* value, const FieldType& type, const GameObject* root) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(value);
        case FieldKind::Int:
            return type.getInt(value);
        case FieldKind::Enum: {
            const int64_t number = type.getInt(value);
            // A value without a registered name, or an enum type without an entry, is written as
            // its number; ReadValue accepts both forms.
            if (const TypeInfo* info = TypeRegistry::Find(std::type_index(*type.type))) {
                if (const std::string* name = info->EnumName(number)) return *name;
            }
            return number;
        }
        case FieldKind::Float:
            return Number(*static_cast<const float*>(value));
        case FieldKind::Double:
            return *static_cast<const double*>(value);
        case FieldKind::String:
            return *static_cast<const std::string*>(value);
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return Vec({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            return Vec({v.x, v.y, v.z});
        }
        case FieldKind::Vector2Int: {
            const auto& v = *static_cast<const Vector2Int*>(value);
            return json::array({v.x, v.y});
        }
        // Three numbers mean Euler angles to the reader, while four would be taken as x, y, z, w.
        case FieldKind::Quaternion: {
            const Vector3 e = static_cast<const Quaternion*>(value)->EulerAngles();
            return Vec({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            return Vec({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Curve: {
            json keys = json::array();
            for (const Keyframe& k : static_cast<const Curve*>(value)->Keys()) {
                keys.push_back({Number(k.time), Number(k.value), Number(k.inTangent), Number(k.outTangent)});
            }
            // The doubled braces make an object: nlohmann turns a list of string-and-value pairs
            // into members.
            return {{"keys", keys}};
        }
        case FieldKind::Gradient: {
            const auto& g = *static_cast<const Gradient*>(value);
            json colors = json::array();
            // Time comes first, as ReadGradient expects. Alpha has its own key list, so the colour
            // keys carry only r, g and b.
            for (const auto& k : g.ColorKeys())
                colors.push_back(Vec({k.time, k.color.r, k.color.g, k.color.b}));
            json alphas = json::array();
            for (const auto& k : g.AlphaKeys())
                alphas.push_back(Vec({k.time, k.alpha}));
            return {{"colors", colors}, {"alphas", alphas}};
        }
        case FieldKind::ObjectRef: {
            const Object* target = type.getRef(value);
            return target ? RefToJson(*target, root) : json(nullptr);
        }
        case FieldKind::AssetRef: {
            const std::string& id = type.getAssetId(value);
            return id.empty() ? json(nullptr) : json("asset:" + id);
        }
        case FieldKind::Struct: {
            json out = json::object();
            // The nested Inspector writes into the local object but keeps the same root, so
            // references inside a struct are spelled like those outside it.
            Inspector inner(out, root);
            type.reflect(value, inner);
            return out;
        }
        case FieldKind::List: {
            json out = json::array();
            for (size_t i = 0, n = type.size(value); i < n; ++i) {
                out.push_back(ValueToJson(type.at(value, i), *type.element, root));
            }
            return out;
        }
    }
    return nullptr;
}

// "enabled" appears only when it is false. References are described from the topmost object above
// the component, whichever object the dump started at.
json Inspector::ComponentToJson(Component& component) {
    json out = json::object();
    out["type"] = std::string(component.TypeName());
    if (!component.Enabled()) out["enabled"] = false;
    Inspector inspector(out, &component.Transform().Root().GameObject());
    component.Reflect(inspector);
    return out;
}

json Inspector::ObjectToJson(GameObject& object, bool children) {
    const Transform& t = object.Transform();
    const Vector3 p = t.LocalPosition();
    const Vector3 e = t.LocalEulerAngles();
    const Vector3 s = t.LocalScale();
    json out = {{"name", object.Name()},
                {"layer", object.Layer()},
                {"active", object.ActiveSelf()},
                {"position", Vec({p.x, p.y, p.z})},
                {"rotation", Vec({e.x, e.y, e.z})},
                {"scale", Vec({s.x, s.y, s.z})}};
    json components = json::array();
    for (const auto& c : object.Components()) {
        // Destroyed components can still be in the list, so they are filtered here, as destroyed
        // children are below.
        if (!c->IsDestroyed()) components.push_back(ComponentToJson(*c));
    }
    out["components"] = std::move(components);
    if (children) {
        json list = json::array();
        for (const auto& child : object.Children()) {
            if (!child->IsDestroyed()) list.push_back(ObjectToJson(*child, true));
        }
        // With children false the member is left out altogether, while a childless object dumped
        // with children true gets an empty array.
        out["children"] = std::move(list);
    }
    return out;
}

std::string Inspector::Dump(GameObject& object, bool children) {
    return ObjectToJson(object, children).dump(2);
}

std::string Inspector::Dump(Component& component) {
    return ComponentToJson(component).dump(2);
}

}  // namespace eng
