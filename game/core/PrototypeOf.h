// The rentable part of a template: the component of type T on its root, with
// an error naming the template and who asked for it when the root has none.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/AssetRef.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"

namespace game {

/// nullptr for an empty template (silently) and for one whose root has no T (with an error).
template <class T>
T* PrototypeOf(const eng::AssetRef<eng::GameObject>& asset, std::string_view owner, std::string_view field,
               std::string_view kind) {
    if (!asset) return nullptr;
    T* prototype = asset->GetComponent<T>();
    if (!prototype) {
        eng::Fail(owner, std::string(field) + " '" + asset.Id() + "' is not " + std::string(kind),
                  "nothing is shown");
    }
    return prototype;
}

}  // namespace game
