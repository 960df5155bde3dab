// Readable names of C++ types for error texts: the registered name when the
// type is registered ("EnemyBase"), "template" for game objects, otherwise the
// demangled C++ name.
#pragma once

#include <string>
#include <typeinfo>

namespace eng {

std::string TypeDisplayName(const std::type_info& type);

}  // namespace eng
