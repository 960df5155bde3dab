/*
 * Ties the rig's component, configuration and enum types to the string names the type registry
 * knows them by. It is one run of registration calls that hands over types, names and enum tables
 * and keeps no state of its own here.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/NoiseSettings.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterCameraTypes() {
    TypeRegistry::Component<VirtualCamera>("VirtualCamera");
    TypeRegistry::Component<CameraBrain>("CameraBrain");
    TypeRegistry::Component<StateDrivenCamera>("StateDrivenCamera");
    TypeRegistry::Component<TargetGroup>("TargetGroup");
    TypeRegistry::Config<NoiseSettings>("NoiseSettings");
    // Names and enumerators are paired by hand, so an enumerator added to the enum needs its own
    // entry here to be registered.
    TypeRegistry::Enum<CameraBlendStyle>("CameraBlendStyle", {{"Cut", CameraBlendStyle::Cut},
                                                              {"EaseInOut", CameraBlendStyle::EaseInOut},
                                                              {"Linear", CameraBlendStyle::Linear}});
    TypeRegistry::Enum<FollowSpace>("FollowSpace", {{"World", FollowSpace::World},
                                                    {"Target", FollowSpace::Target},
                                                    {"TargetYaw", FollowSpace::TargetYaw}});
}

}  // namespace eng
