// A catalogue entry: an id, a display name and a template whose root carries T.
#pragma once

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

template <class T>
struct ConfigItem {
    std::string Id;
    std::string Name;
    eng::AssetRef<eng::GameObject> Template;

    /// The template's root component of type T, or nullptr.
    T* Prototype() const { return Template ? Template->GetComponent<T>() : nullptr; }

    void Reflect(eng::Fields& f) {
        f("Id", Id);
        f("Name", Name);
        f("Template", Template);
    }
};

}  // namespace game
