/*
 * Checks how a list of path points and a player position become a movement direction, and how the
 * joystick choice decides which roots are visible. The direction cases run from a table on a bare
 * engine, without a session. The remaining tests cover the situations with nothing to steer by: no
 * joystick, no player, or a joystick type without a configuration.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ObservableList.h"
#include "game/input/InputManager.h"
#include "game/input/JoystickSwitcher.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game {
namespace {

using eng::Vector2;
using eng::Vector3;

// One row of the table. The direction is flat: its x is the world's x and its y is the world's z.
// pointsLeft is what must remain of the list after the call.
struct DirectionCase {
    const char* name;
    std::vector<Vector3> points;
    Vector3 player;
    Vector2 direction;
    int pointsLeft;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }
};

class InputManagerDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(InputManagerDirectionTest, DropsReachedPointsAndAimsAtTheNext) {
    const DirectionCase& c = GetParam();
    eng::Engine engine;
    auto* input = eng::GameObject::Create("Input")->AddComponent<InputManager>();
    eng::ObservableList<Vector3> points;
    for (const Vector3& p : c.points)
        points.Add(p);
    // The call removes reached points from the list it is given, so the count below is part of the
    // result.
    const Vector2 d = input->GetMovementDir(points, c.player);
    EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
    EXPECT_NEAR(d.y, c.direction.y, 1e-4f);
    EXPECT_EQ(points.Count(), c.pointsLeft);
    engine.ActiveScene().DestroyAll();
}

constexpr float kHalfSqrt2 = 0.70710678f;

// A point 0.2 m away counts as reached and one 0.3 m away does not. The point above the player
// shows that the direction is normalised in 3D before the height is dropped: (0, 1, 1) has length
// 1.414, which leaves (0, 0.707). When the last point is reached the list is empty and the
// direction is zero.
INSTANTIATE_TEST_SUITE_P(
    Table, InputManagerDirectionTest,
    ::testing::Values(
        DirectionCase{"FirstPointReached", {{0, 0, 1}, {0, 0, 2}}, {0, 0, 0.8f}, {0, 1}, 1},
        DirectionCase{"StandingOnTheLastPoint", {{0, 0, 2}}, {0, 0, 2}, {0, 0}, 0},
        DirectionCase{"PointAboveGivesAShorterDirection", {{0, 1, 1}}, {0, 0, 0}, {0, kHalfSqrt2}, 1},
        DirectionCase{"EmptyPath", {}, {0, 0, 0}, {0, 0}, 0},
        DirectionCase{
            "SeveralReachedInOneCall", {{0.1f, 0, 0}, {0, 0, 0.2f}, {-3, 0, 0}}, {0, 0, 0}, {-1, 0}, 1},
        DirectionCase{"JustOutsideTheReachedDistance", {{0.3f, 0, 0}}, {0, 0, 0}, {1, 0}, 1}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

TEST(InputManager, DirectControlWithoutAJoystickStandsStill) {
    eng::Engine engine;
    auto* input = eng::GameObject::Create("Input")->AddComponent<InputManager>();
    input->SetDirectControl(true);
    EXPECT_EQ(input->GetCurrentJoystick(), nullptr);
    EXPECT_EQ(input->Direction(), Vector2::Zero());
    engine.ActiveScene().DestroyAll();
}

// Direct control is not switched on here, so this goes through path steering, which has to cope
// with a scene that holds no session and no soldier.
TEST(InputManager, WithoutAPlayerThePathDoesNotSteer) {
    eng::Engine engine;
    auto* input = eng::GameObject::Create("Input")->AddComponent<InputManager>();
    EXPECT_EQ(input->Direction(), Vector2::Zero());
    engine.ActiveScene().DestroyAll();
}

TEST(JoystickSwitcher, UnconfiguredTypeHidesEveryRootAndLeavesNoJoystick) {
    eng::Engine engine;
    eng::GameObject* floating = eng::GameObject::Create("Floating");
    eng::GameObject* dynamic = eng::GameObject::Create("Dynamic");
    auto holder = eng::GameObject::CreateDetached("Joysticks");
    auto* switcher = holder->AddComponent<JoystickSwitcher>();
    std::vector<JoystickConfig> list(2);
    list[0].Type = JoystickTypes::Floating;
    list[0].Root.Reset(floating);
    list[1].Type = JoystickTypes::Dynamic;
    list[1].Root.Reset(dynamic);
    // The list is set while the switcher is still outside the scene, so it is there when the
    // switcher joins and applies its default type. None matches neither entry, which hides both
    // roots.
    eng::test::FieldSetter<std::vector<JoystickConfig>> configs("_joystickConfigs", list);
    switcher->Reflect(configs);
    engine.ActiveScene().AddRoot(std::move(holder));
    EXPECT_FALSE(floating->ActiveSelf()) << "the default type is None";
    switcher->SetJoystickType(JoystickTypes::Dynamic);
    EXPECT_FALSE(floating->ActiveSelf());
    EXPECT_TRUE(dynamic->ActiveSelf());
    // Going back to None must also drop the joystick chosen before, not just hide its root.
    switcher->SetJoystickType(JoystickTypes::None);
    EXPECT_FALSE(dynamic->ActiveSelf());
    EXPECT_EQ(switcher->Joystick().Value(), nullptr);
    engine.ActiveScene().DestroyAll();
}

}  // namespace
}  // namespace game
