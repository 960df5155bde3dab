// The off-screen target pointers: when a pointer shows and where it sits (a target behind the
// camera included), and which targets get pointers at all.
#include <gtest/gtest.h>

#include "UiSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/IGoalObject.h"
#include "game/combat/targets/Target.h"
#include "game/combat/targets/TargetPointer.h"
#include "game/combat/targets/TargetsManager.h"
#include "game/ui/TargetsUI.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkData.h"
#include "game/world/LevelObjectBase.h"

namespace game::testing {
namespace {

// Evaluate is called directly with numbers, so these rules are checked without a scene, a camera
// or a frame.
TEST(TargetsUiVisibilityTest, ShownOnlyOffScreenForLiveTargetsAfterTheDelayWithinTheLimit) {
    struct Case {
        const char* what;
        eng::Vector3 viewport;
        bool active, goal;
        int pointers, time;
        bool shown;
        eng::Vector2 edge;
    };
    // For a target in front, the edge is the viewport position clamped to 0..1 on each axis, and
    // it is checked for hidden pointers too: (0.4, 1.7) gives (0.4, 1). A negative z means behind
    // the camera, where the sides swap: x 0.3 lies left of the centre and ends at the right edge
    // 1, y 0.6 lies above it and ends at 0. At dead centre x stays at 0.5 while y still goes to 0,
    // so the pointer sits on the bottom edge.
    const Case cases[] = {
        {"on screen", {0.5f, 0.5f, 10}, true, false, 1, 9, false, {0.5f, 0.5f}},
        {"off to the left", {-0.2f, 0.5f, 10}, true, false, 1, 9, true, {0, 0.5f}},
        {"on the right edge counts as off", {1, 0.3f, 10}, true, false, 1, 9, true, {1, 0.3f}},
        {"above, clamped to the top", {0.4f, 1.7f, 10}, true, false, 1, 9, true, {0.4f, 1}},
        {"too early in play", {-0.2f, 0.5f, 10}, true, true, 1, 4, false, {0, 0.5f}},
        {"target disabled", {-0.2f, 0.5f, 10}, false, true, 1, 9, false, {0, 0.5f}},
        {"too many targets", {-0.2f, 0.5f, 10}, true, false, 6, 9, false, {0, 0.5f}},
        {"too many, but a goal", {-0.2f, 0.5f, 10}, true, true, 6, 9, true, {0, 0.5f}},
        // Behind the camera the projection comes out mirrored and may even land inside the view.
        {"behind, mirrored to the edge", {0.3f, 0.6f, -5}, true, false, 1, 9, true, {1, 0}},
        {"straight behind", {0.5f, 0.5f, -5}, true, false, 1, 9, true, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        // The literals are the limit of 4 pointers and the delay of 5: 6 pointers are too many
        // unless the target is a goal, and time 4 is too early even for a goal.
        const TargetsUI::PointerView view =
            TargetsUI::Evaluate(c.viewport, c.active, c.goal, c.pointers, 4, c.time, 5);
        EXPECT_EQ(view.shown, c.shown) << c.what;
        EXPECT_NEAR(view.edge.x, c.edge.x, 1e-5f) << c.what;
        EXPECT_NEAR(view.edge.y, c.edge.y, 1e-5f) << c.what;
    }
}

// A goal object of the chunk; never completed here.
class PendingGoal final : public LevelObjectBase, public IGoalObject {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Spawner; }
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const override { return complete; }
    eng::ObservableValue<bool> complete{false};
};

class TargetsUiTest : public UiSceneTest {
protected:
    void Build() {
        BuildSession();
        eng::GameObject::Create("Targets")->AddComponent<TargetsManager>();
        eng::GameObject* camera = eng::GameObject::Create("Camera");
        // Standing 10 up and 10 back with a pitch of 45 degrees, the camera looks at the origin. A
        // target at (0, 0, 5) is therefore on screen, and one at x -60 or 60 is far off to the
        // side.
        camera->Transform().SetPosition({0, 10, -10});
        camera->Transform().SetEulerAngles({45, 0, 0});
        camera->AddComponent<eng::Camera>()->SetMain(true);
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        // Built detached so that the template and the delay are set before the component enters
        // the scene.
        auto holder = eng::GameObject::CreateDetached("TargetsUI");
        holder->AddComponent<eng::RectTransform>()->Stretch();
        eng::GameObject* prototype = eng::GameObject::Create("Pointer", &holder->Transform());
        prototype->AddComponent<eng::RectTransform>();
        auto* pointer = prototype->AddComponent<TargetPointer>();
        targetsUi = holder->AddComponent<TargetsUI>();
        SetField(*targetsUi, "_pointerTemplate", eng::Ref<TargetPointer>(pointer));
        // Without a delay the tests can look for pointers after a single step. The pointer limit
        // is not set here, so the six-crate test relies on six being too many for the component's
        // own default.
        SetField(*targetsUi, "_enableOnGameTime", 0);
        holder->Transform().SetParent(&canvas->Transform(), false);
        Engine().ActiveScene().AddRoot(std::move(holder));
        Step();
    }
    // The id is set while the object is still detached, so it is in place when the target joins
    // the scene. Ids may repeat, as pointers are looked up by Target and not by id.
    Target* AddTarget(const std::string& id, const eng::Vector3& position) {
        auto holder = eng::GameObject::CreateDetached("Target " + id);
        holder->Transform().SetPosition(position);
        auto* target = holder->AddComponent<Target>();
        SetField(*target, "_id", id);
        Engine().ActiveScene().AddRoot(std::move(holder));
        return target;
    }
    // A target without a pointer and one whose pointer is inactive both give false; a test that
    // must tell them apart asks PointerOf.
    bool Shown(const Target* target) {
        TargetPointer* pointer = targetsUi->PointerOf(target);
        return pointer && pointer->GameObject().ActiveSelf();
    }
    TargetsUI* targetsUi = nullptr;
};

TEST_F(TargetsUiTest, PointersFollowTheTargetsAndShowOffScreen) {
    Build();
    Target* near = AddTarget("Boss", {0, 0, 5});
    Target* far = AddTarget("Boss", {-60, 0, 5});
    Step();
    EXPECT_EQ(targetsUi->PointersCount(), 2u);
    EXPECT_FALSE(Shown(near)) << "on screen";
    EXPECT_TRUE(Shown(far));
    far->SetEnabled(false);  // leaves the manager's list
    Step();
    EXPECT_EQ(targetsUi->PointersCount(), 1u);
    EXPECT_EQ(targetsUi->PointerOf(far), nullptr);
}

TEST_F(TargetsUiTest, TooManyTargetsShowNoPointerButGoalsAlways) {
    Build();
    std::vector<Target*> targets;
    // x runs from -60 to -65, so each crate is off screen and only their number can keep the
    // pointers hidden.
    for (int i = 0; i < 6; ++i)
        targets.push_back(AddTarget("Crate", {-60.f - static_cast<float>(i), 0, 5}));
    Step();
    for (Target* target : targets)
        EXPECT_FALSE(Shown(target));
    // A seventh target, just as far off screen; its id is what sets it apart from the crates.
    Target* goal = AddTarget("Goal", {60, 0, 5});
    Step();
    EXPECT_TRUE(Shown(goal));
}

TEST_F(TargetsUiTest, InAChunkWithGoalsOnlyGoalsGetPointers) {
    Build();
    auto* chunk = eng::GameObject::Create("Chunk")->AddComponent<Chunk>();
    ChunkData data;
    data.GoalType = GoalTypes::Reach;
    chunk->Construct(&data, nullptr, 0, nullptr);
    chunk->RegisterLevelObject(
        *eng::GameObject::Create("Goal", &chunk->Transform())->AddComponent<PendingGoal>());
    // The chunk with its unfinished goal is already current when the targets arrive. Two targets
    // are few enough for an off-screen one to show, as in the first scene test, so the crate's
    // missing pointer comes from the goal rule and not from the limit.
    manager->SetCurrentChunk(chunk);
    Target* crate = AddTarget("Crate", {-60, 0, 5});
    Target* goal = AddTarget("Goal", {-60, 0, 5});
    Step();
    EXPECT_EQ(targetsUi->PointerOf(crate), nullptr) << "a non-goal target gets no pointer at all";
    EXPECT_TRUE(Shown(goal));
}

}  // namespace
}  // namespace game::testing
