/*
 * Turns a C++ type into text for messages: two fixed names first, then the registry, then the
 * demangler, with the raw mangled name as the last resort.
 */
#include "engine/assets/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

std::string TypeDisplayName(const std::type_info& type) {
    if (type == typeid(GameObject)) return "template";
    if (type == typeid(TextAsset)) return "text asset";
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(type))) {
        // Info<T>() registers unnamed types under their mangled name; those fall through.
        if (info->name != type.name()) return info->name;
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace eng
