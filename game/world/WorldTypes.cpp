/*
 * Gives the world's component classes, one enum and one config the string names under which the
 * engine's type registry knows them. RegisterWorldTypes is the single entry point: it enters the
 * general world types itself, then calls the file-local helper for props, doors, pickups, traps
 * and looks, and last the carriers' own function. Nothing is kept here; the result lives in the
 * registry. No field names appear either: classes such as BounceOnHit and BreakableLevelObject
 * list theirs in their own Reflect, so a new authored field is added there, while a new class
 * needs a line here.
 */
#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/world/CameraPoint.h"
#include "game/world/CheckPoint.h"
#include "game/world/Chunk.h"
#include "game/world/Environment.h"
#include "game/world/FinishPoint.h"
#include "game/world/GameLocalNavMeshBuilder.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/Obstacle.h"
#include "game/world/PlayerPaintPercentCounter.h"
#include "game/world/SimpleLevelObject.h"
#include "game/world/VertexPainter.h"
#include "game/world/breakables/Barrel.h"
#include "game/world/breakables/BounceOnHit.h"
#include "game/world/breakables/BreakableLevelObject.h"
#include "game/world/breakables/BreakableParts.h"
#include "game/world/breakables/DetachOnHealthPointsAmount.h"
#include "game/world/breakables/ExplosiveLevelObject.h"
#include "game/world/breakables/PushingRam.h"
#include "game/world/breakables/RigidPushOnEnable.h"
#include "game/world/carriers/CarriersTypes.h"
#include "game/world/doors/Door.h"
#include "game/world/doors/InteractZone.h"
#include "game/world/doors/Room.h"
#include "game/world/doors/TriggerEvent.h"
#include "game/world/pickups/ItemSpawnOnObjectDeath.h"
#include "game/world/pickups/ItemSpawnPercentBase.h"
#include "game/world/pickups/LootDropGoalLevelObject.h"
#include "game/world/pickups/LootDropLevelObject.h"
#include "game/world/pickups/PickUp.h"
#include "game/world/scene/EnableIfTutorialLevel.h"
#include "game/world/scene/EnableOnEnemiesCount.h"
#include "game/world/scene/EnableOnGameState.h"
#include "game/world/scene/GlintBeamShaderParams.h"
#include "game/world/scene/OneOfThemEnabler.h"
#include "game/world/scene/RebuildNavMeshOnEnable.h"
#include "game/world/scene/RebuildNavMeshTransformChange.h"
#include "game/world/scene/RotateObject.h"
#include "game/world/seats/SeatBase.h"
#include "game/world/seats/TurretSeat.h"
#include "game/world/traps/Mine.h"
#include "game/world/traps/Trap.h"
#include "game/world/traps/TrapDamager.h"
#include "game/world/visuals/ColorProgressPercentIndicator.h"
#include "game/world/visuals/DecorScatter.h"
#include "game/world/visuals/EnvironmentLook.h"
#include "game/world/visuals/EnvironmentTypes.h"
#include "game/world/visuals/PhysicalDoorVisualVariant.h"
#include "game/world/visuals/ScaleProgressPercentIndicator.h"
#include "game/world/visuals/VisualPresetLoader.h"
#include "game/world/visuals/VisualSwitchPercentIndicator.h"
#include "game/world/visuals/VisualVariant.h"
#include "game/world/visuals/VisualVariantCompletable.h"
#include "game/world/visuals/VisualVariantDestructible.h"

namespace game {

namespace {

// The props, doors, zones, pickups, traps and looks a chunk places.
void RegisterLevelObjectKinds() {
    using eng::TypeRegistry;
    // The pairs are written by hand, because the language does not hand over enumerator names. A
    // new enumerator therefore has no name in the registry until its own pair is added to this
    // list.
    TypeRegistry::Enum<EnvironmentTypes>("EnvironmentTypes", {{"White_0", EnvironmentTypes::White_0}});
    // The string is separate from the C++ identifier. Renaming the class forces an edit to the
    // template argument, or the build fails, but the string may stay as it is, and anything that
    // refers to the type by name depends on it staying.
    TypeRegistry::Component<BreakableLevelObject>("BreakableLevelObject");
    TypeRegistry::Component<ExplosiveLevelObject>("ExplosiveLevelObject");
    // Barrel derives from ExplosiveLevelObject but still has its own entry, since the template
    // argument names exactly one class.
    TypeRegistry::Component<Barrel>("Barrel");
    TypeRegistry::Component<BreakableParts>("BreakableParts");
    TypeRegistry::Component<PushingRam>("PushingRam");
    TypeRegistry::Component<DetachOnHealthPointsAmount>("DetachOnHealthPointsAmount");
    TypeRegistry::Component<BounceOnHit>("BounceOnHit");
    // Makes one member function reachable by name, beside the component's own entry. This is how
    // an animation event can restart the tween with "Bounce" without any C++ caller, so a search
    // for callers in code does not show every use.
    TypeRegistry::Method<BounceOnHit>("Bounce", &BounceOnHit::Bounce);
    TypeRegistry::Component<RigidPushOnEnable>("RigidPushOnEnable");
    TypeRegistry::Component<Door>("Door");
    // The four door calls form two pairs, start with stop and add with remove. The compiler checks
    // each member pointer but not the text beside it: a misspelt string still builds, and the
    // method is then registered under the wrong name.
    TypeRegistry::Method<Door>("StartInteract", &Door::StartInteract);
    TypeRegistry::Method<Door>("StopInteract", &Door::StopInteract);
    TypeRegistry::Method<Door>("AddDamageTarget", &Door::AddDamageTarget);
    TypeRegistry::Method<Door>("RemoveDamageTarget", &Door::RemoveDamageTarget);
    TypeRegistry::Component<InteractZone>("InteractZone");
    TypeRegistry::Component<SeatBase>("SeatBase");
    TypeRegistry::Component<TurretSeat>("TurretSeat");
    TypeRegistry::Component<Room>("Room");
    TypeRegistry::Component<TriggerEvent>("TriggerEvent");
    TypeRegistry::Component<PickUp>("PickUp");
    // TriggerEnter and Kill are the pickup's only methods entered by name; others stay reachable
    // from C++ alone.
    TypeRegistry::Method<PickUp>("TriggerEnter", &PickUp::TriggerEnter);
    TypeRegistry::Method<PickUp>("Kill", &PickUp::Kill);
    TypeRegistry::Component<LootDropLevelObject>("LootDropLevelObject");
    TypeRegistry::Component<LootDropGoalLevelObject>("LootDropGoalLevelObject");
    TypeRegistry::Component<ItemSpawnOnObjectDeath>("ItemSpawnOnObjectDeath");
    TypeRegistry::Component<ItemSpawnPercentBase>("ItemSpawnPercentBase");
    TypeRegistry::Component<Mine>("Mine");
    TypeRegistry::Component<Trap>("Trap");
    TypeRegistry::Component<TrapDamager>("TrapDamager");
    // Entered as Abstract, like LevelObjectBase, while the concrete variants that follow are
    // entered as Component under names of their own.
    TypeRegistry::Abstract<VisualVariant>("VisualVariant");
    TypeRegistry::Component<VisualVariantCompletable>("VisualVariantCompletable");
    TypeRegistry::Component<VisualVariantDestructible>("VisualVariantDestructible");
    TypeRegistry::Component<PhysicalDoorVisualVariant>("PhysicalDoorVisualVariant");
    TypeRegistry::Component<VisualPresetLoader>("VisualPresetLoader");
    TypeRegistry::Component<ScaleProgressPercentIndicator>("ScaleProgressPercentIndicator");
    TypeRegistry::Component<VisualSwitchPercentIndicator>("VisualSwitchPercentIndicator");
    TypeRegistry::Component<ColorProgressPercentIndicator>("ColorProgressPercentIndicator");
}

}  // namespace

// Fills the registry with the whole world set in one call, so a caller has no need to know the
// helper or the carriers' function. LevelObjectBase is entered before the helper runs, and so
// before BreakableLevelObject, which derives from it.
void RegisterWorldTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Abstract<LevelObjectBase>("LevelObjectBase");
    TypeRegistry::Component<SimpleLevelObject>("SimpleLevelObject");
    TypeRegistry::Component<Environment>("Environment");
    TypeRegistry::Component<EnvironmentLook>("EnvironmentLook");
    TypeRegistry::Component<DecorScatter>("DecorScatter");
    TypeRegistry::Component<FinishPoint>("FinishPoint");
    TypeRegistry::Component<CheckPoint>("CheckPoint");
    TypeRegistry::Component<CameraPoint>("CameraPoint");
    TypeRegistry::Component<Chunk>("Chunk");
    TypeRegistry::Component<GameLocalNavMeshBuilder>("GameLocalNavMeshBuilder");
    TypeRegistry::Component<VertexPainter>("VertexPainter");
    TypeRegistry::Component<PlayerPaintPercentCounter>("PlayerPaintPercentCounter");
    TypeRegistry::Component<Obstacle>("Obstacle");
    // The one entry made through Config: the catalogue is registered as a config and not as a
    // component to be put on an object.
    TypeRegistry::Config<LevelObjectsConfig>("LevelObjectsConfig");
    TypeRegistry::Component<RebuildNavMeshOnEnable>("RebuildNavMeshOnEnable");
    TypeRegistry::Component<RebuildNavMeshTransformChange>("RebuildNavMeshTransformChange");
    TypeRegistry::Component<EnableOnGameState>("EnableOnGameState");
    TypeRegistry::Component<EnableIfTutorialLevel>("EnableIfTutorialLevel");
    TypeRegistry::Component<EnableOnEnemiesCount>("EnableOnEnemiesCount");
    TypeRegistry::Component<OneOfThemEnabler>("OneOfThemEnabler");
    TypeRegistry::Component<RotateObject>("RotateObject");
    TypeRegistry::Component<GlintBeamShaderParams>("GlintBeamShaderParams");
    // The helper has internal linkage and this is its only call. Without it, none of the
    // breakables, doors, seats, pickups, traps or visual variants listed there would be
    // registered.
    RegisterLevelObjectKinds();
    RegisterCarriersTypes();
}

}  // namespace game
