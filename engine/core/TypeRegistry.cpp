/*
 * Keeps one process-wide table of type records that can be looked up by name or by C++ type. Add
 * creates a record or renames the one already there, both maps point into the same deque, and
 * FindMethod climbs the base links of a record.
 */
#include "engine/core/TypeRegistry.h"

#include <deque>

namespace eng {
namespace {

struct Registry {
    std::deque<TypeInfo> types;  // stable addresses
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

Registry& TheRegistry() {
    // Built on first use, so registrations made by static initialisers elsewhere find it ready.
    static Registry registry;
    return registry;
}

}  // namespace

const BoundMethod* TypeInfo::FindMethod(std::string_view method) const {
    // Starts at the type itself, so a derived type's method hides a base method of the same name.
    for (const TypeInfo* info = this; info; info = info->base) {
        auto it = info->methods.find(method);
        if (it != info->methods.end()) return &it->second;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    Registry& r = TheRegistry();
    TypeInfo* info = nullptr;
    if (auto it = r.byType.find(type); it != r.byType.end()) {
        info = it->second;  // registering again renames (e.g. Info<T>() ran first)
        // The old key goes first, while info->name still holds it; the record keeps its address
        // and methods.
        r.byName.erase(info->name);
        info->name = std::move(name);
    } else {
        info = &r.types.emplace_back(TypeInfo{std::move(name), type, {}, {}, {}, {}, nullptr});
        r.byType.emplace(type, info);
    }
    r.byName[info->name] = info;
    return *info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    return FindMutable(type);
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
    Registry& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const TypeInfo& info : TheRegistry().types)
        all.push_back(&info);
    return all;
}

}  // namespace eng
