/*
 * Names the animation components and update modes for the type registry, and teaches an asset
 * database to build controllers and clips from source text. Controller files refer to clips and
 * base controllers by id; the resolver handed to the loader turns each id into a pointer into the
 * same database.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AimRig.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLoader.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

/// An asset the database owns, lent out as a shared pointer that does not own it.
template <class T>
std::shared_ptr<const T> Borrow(AssetDatabase& database, const std::string& id) {
    if (!database.Exists(id)) return nullptr;  // the loader reports it, naming its own field
    // Sharing an empty owner gives a pointer with no reference count: it deletes nothing and keeps
    // nothing alive, so it must not be used after the database has dropped the asset.
    return std::shared_ptr<const T>(std::shared_ptr<const void>(), database.Get<T>(id));
}

}  // namespace

void RegisterAnimTypes() {
    TypeRegistry::Component<Animator>("Animator");
    TypeRegistry::Component<AimRig>("AimRig");
    TypeRegistry::Enum<AnimatorUpdateMode>(
        "AnimatorUpdateMode",
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
}

void RegisterAnimationKinds(AssetDatabase& database) {
    database.RegisterKind("animators", [](AssetDatabase& db, const AssetSource& source) {
        const AnimatorAssetResolver resolver{
            [&db](const std::string& id) { return Borrow<AnimationClip>(db, id); },
            [&db](const std::string& id) { return Borrow<RuntimeAnimatorController>(db, id); }};
        return LoadedAsset::Of(
            AnimatorLoader::LoadController(std::string_view(source.text), source.file, resolver));
    });
    database.RegisterKind("clips", [](AssetDatabase&, const AssetSource& source) {
        return LoadedAsset::Of(AnimatorLoader::LoadClip(std::string_view(source.text), source.file));
    });
}

}  // namespace eng
