// One policy for parameters outside their limits, across the engine: the value is clamped into
// its limits and the object says so once per field, as a warning naming the owner, the field,
// the value given and the value used. An object that clamps keeps one ClampLog; copies of the
// object (clones, template instances) start with an empty one. The in-range path only compares.
#pragma once

#include <cmath>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Component;

class ClampLog {
public:
    /// The value inside [lo, hi] (a NaN becomes lo). The first time `field` needs it, warns
    /// "<owner>: <field> = <value> is outside [<lo>, <hi>]; using <fixed> (file:line)". `owner` is a
    /// component (named "<Type> on '<object>'"), a string, or a callable returning one; it is only
    /// turned into text when something is reported.
    template <class T, class Owner>
    T Clamp(const Owner& owner, std::string_view field, T value, T lo, T hi,
            std::source_location where = std::source_location::current()) {
        if (value >= lo && value <= hi) return value;  // a NaN fails both
        const T fixed = IsNan(value) || value < lo ? lo : hi;
        if (FirstTime(field)) {
            Report(Name(owner), field, Text(value), "is outside [" + Text(lo) + ", " + Text(hi) + "]",
                   Text(fixed), where);
        }
        return fixed;
    }

    /// The value, or lo when it is below lo or a NaN; warns once per field ("... is below <lo>").
    template <class T, class Owner>
    T AtLeast(const Owner& owner, std::string_view field, T value, T lo,
              std::source_location where = std::source_location::current()) {
        if (value >= lo) return value;
        if (FirstTime(field))
            Report(Name(owner), field, Text(value), "is below " + Text(lo), Text(lo), where);
        return lo;
    }

    /// Whether `field` has been reported.
    bool Reported(std::string_view field) const;
    /// Forgets what was reported, so each field may be reported again.
    void Reset() { _reported.clear(); }

private:
    template <class T>
    static bool IsNan(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return std::isnan(value);
        } else {
            return false;
        }
    }
    template <class Owner>
    static std::string Name(const Owner& owner) {
        if constexpr (std::is_base_of_v<Component, Owner>) {
            return Describe(owner);
        } else if constexpr (std::is_invocable_v<const Owner&>) {
            return std::string(owner());
        } else {
            return std::string(owner);
        }
    }
    static std::string Describe(const Component& component);
    static std::string Text(double value);
    static std::string Text(int value);
    static std::string Text(float value) { return Text(static_cast<double>(value)); }
    bool FirstTime(std::string_view field);
    static void Report(const std::string& owner, std::string_view field, const std::string& value,
                       const std::string& limit, const std::string& fixed, std::source_location where);

    std::vector<std::string> _reported;  // fields reported so far; a handful at most
};

}  // namespace eng
