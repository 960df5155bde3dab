// Sets one authored field of an object through its Reflect list, the way the
// asset reader does:
//     SetField(component, "_pointsMinDist", 0.f);
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <utility>

#include "engine/core/Fields.h"

namespace eng::test {

template <class T>
class FieldSetter final : public eng::Fields {
public:
    FieldSetter(const char* name, T value) : _name(name), _value(std::move(value)) {}
    void Visit(const char* name, void* field, const eng::FieldType& type) override {
        if (std::strcmp(name, _name) != 0 || !type.type || *type.type != typeid(T)) return;
        *static_cast<T*>(field) = _value;
        _found = true;
    }
    bool Found() const { return _found; }

private:
    bool _found = false;
    const char* _name;
    T _value;
};

/// The same as one call; the field's C++ type must be T exactly (a test failure otherwise).
template <class T, class Target>
void SetField(Target& target, const char* name, T value) {
    FieldSetter<T> setter(name, std::move(value));
    target.Reflect(setter);
    EXPECT_TRUE(setter.Found()) << "no field " << name << " of that type";
}

}  // namespace eng::test
