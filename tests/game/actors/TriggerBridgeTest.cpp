// The trigger bridge: colliders of its layers set the flag on entering and clear
// it on leaving (when leaving counts); with "only once", the first entry and the
// first exit are used up by a collider of any layer.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/core/GameLayers.h"
#include "game/actors/bridges/TriggerStateToAnimator.h"
#include "tests/support/SetField.h"

namespace game::testing {
namespace {

// The controller must declare Open as a Bool, since that is the name Bridge() gives the bridge as
// its key and the one Open() reads back. The single Idle state has no transitions, so the tests
// judge the parameter alone.
constexpr std::string_view kDoor =
    R"({"parameters": [{"name": "Open", "type": "Bool"}], "states": [{"name": "Idle"}]})";

// The tests call OnTriggerEnter and OnTriggerExit by hand, with no physics step, so where the door
// and its visitors stand plays no part. A check reads the flag back from the animator and not from
// the bridge.
class TriggerBridgeTest : public CharacterFixture {
protected:
    // Each call builds a new door and points animator at it, so Open() reports on the bridge built
    // last. The mask holds the Player layer alone, which makes an Enemy collider the outsider in
    // both tests.
    TriggerStateToAnimator* Bridge(bool once, bool exits) {
        eng::GameObject* object = eng::GameObject::Create("Door");
        animator = object->AddComponent<eng::Animator>();
        animator->SetController(eng::AnimatorLoader::LoadController(kDoor, "animators/Door.json"));
        auto* bridge = object->AddComponent<TriggerStateToAnimator>();
        eng::test::SetField(*bridge, "_keyName", std::string("Open"));
        eng::test::SetField(*bridge, "_layerMask", eng::LayerMask::FromLayer(GameLayers::Player));
        eng::test::SetField(*bridge, "_triggerOnlyOnce", once);
        eng::test::SetField(*bridge, "_enableTriggerExit", exits);
        return bridge;
    }
    eng::Collider& ColliderOn(int layer) {
        eng::GameObject* object = eng::GameObject::Create("Visitor");
        object->SetLayer(layer);
        return *object->AddComponent<eng::BoxCollider>();
    }
    bool Open() const { return animator->GetBool("Open"); }

    eng::Animator* animator = nullptr;
};

TEST_F(TriggerBridgeTest, EntriesAndExitsOfTheMaskedLayersDriveTheFlag) {
    TriggerStateToAnimator* bridge = Bridge(false, true);
    eng::Collider& player = ColliderOn(GameLayers::Player);
    eng::Collider& enemy = ColliderOn(GameLayers::Enemy);
    bridge->OnTriggerEnter(enemy);
    EXPECT_FALSE(Open()) << "not one of its layers";
    bridge->OnTriggerEnter(player);
    EXPECT_TRUE(Open());
    // The flag is up at this moment, so an exit that skipped the layer check would show here by
    // clearing it.
    bridge->OnTriggerExit(enemy);
    EXPECT_TRUE(Open());
    bridge->OnTriggerExit(player);
    EXPECT_FALSE(Open());
    bridge->OnTriggerEnter(player);
    EXPECT_TRUE(Open()) << "entries keep counting without the once flag";
}

TEST_F(TriggerBridgeTest, OnlyOnceIsUsedUpByTheFirstColliderOfAnyLayer) {
    TriggerStateToAnimator* bridge = Bridge(true, true);
    eng::Collider& player = ColliderOn(GameLayers::Player);
    eng::Collider& enemy = ColliderOn(GameLayers::Enemy);
    bridge->OnTriggerEnter(enemy);
    bridge->OnTriggerEnter(player);
    EXPECT_FALSE(Open()) << "the enemy used up the single entry";

    // A second bridge starts with its own unused entry, and from here Open() reads its animator.
    // Exits are disabled this time, so the flag raised by the player has to survive the player
    // leaving.
    TriggerStateToAnimator* second = Bridge(true, false);
    second->OnTriggerEnter(player);
    EXPECT_TRUE(Open());
    second->OnTriggerExit(player);
    EXPECT_TRUE(Open()) << "leaving does not count unless enabled";
}

}  // namespace
}  // namespace game::testing
