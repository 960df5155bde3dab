/*
 * The reporting half of clamping: remembers which fields have been reported and turns owners and
 * numbers into the text of one warning.
 */
#include "engine/core/ClampLog.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"

namespace eng {

bool ClampLog::Reported(std::string_view field) const {
    return std::find(_reported.begin(), _reported.end(), field) != _reported.end();
}

// Records the field as it answers, so a second call with the same name returns false until Reset.
bool ClampLog::FirstTime(std::string_view field) {
    if (Reported(field)) return false;
    _reported.emplace_back(field);
    return true;
}

std::string ClampLog::Describe(const Component& component) {
    return std::string(component.TypeName()) + " on '" + component.GameObject().Name() + "'";
}

// A default stream keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", where
// std::to_string gives "0.500000".
std::string ClampLog::Text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string ClampLog::Text(int value) {
    return std::to_string(value);
}

void ClampLog::Report(const std::string& owner, std::string_view field, const std::string& value,
                      const std::string& limit, const std::string& fixed, std::source_location where) {
    Warn(owner, std::string(field) + " = " + value + " " + limit, "using " + fixed, where);
}

}  // namespace eng
