/*
 * Reads lists of event bindings from JSON into a lamp component, then invokes them and checks
 * which methods ran, with which argument. Targets are resolved while reading, against the object
 * given in the ReadContext, whereas method names are checked only on Invoke. The lamps record each
 * call in _calls, which is what the tests compare.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace assets_test {
namespace {

TEST(EventBindingTest, CallsRegisteredMethodsWithTheirArgumentAndReportsAnUnknownMethodOnce) {
    RegisterTestTypes();
    Engine engine;
    GameObject* room = GameObject::Create("Room");
    auto* lamp = room->AddComponent<BrightLamp>();  // its methods are registered on Lamp
    GameObject* wall = GameObject::Create("Wall", &room->Transform());
    // Health has to be added before Lamp: the Flash binding is meant to meet a component without
    // that method first.
    wall->AddComponent<Health>();
    auto* wallLamp = wall->AddComponent<Lamp>();

    // No database is needed because the bindings hold no asset references. The room is the object
    // from which "ref:" paths start.
    ReadContext context{"templates/Room.json", nullptr, room};
    JsonReader::Apply(nlohmann::json::parse(R"({"_onSwitch": [
        {"target": "ref:#BrightLamp", "method": "SetLevel", "intArg": 4},
        {"target": "ref:#BrightLamp", "method": "Dim", "floatArg": 0.5},
        {"target": "ref:#BrightLamp", "method": "Say", "stringArg": "on"},
        {"target": "ref:Wall", "method": "Flash"},
        {"target": "ref:#BrightLamp", "method": "Explode"},
        {"target": null, "method": "Flash"}
    ]})"),
                      *lamp, context, "components[0] (BrightLamp)");
    // Neither the unknown method "Explode" nor the null target counts as a read error, and both
    // entries stay in the list of six.
    ASSERT_EQ(context.errors, 0);
    ASSERT_EQ(lamp->_onSwitch.size(), 6u);

    LogCapture log;
    lamp->_onSwitch.Invoke();
    // The second call shows that bindings run again every time while the unknown method is logged
    // just once.
    lamp->_onSwitch.Invoke();
    EXPECT_EQ(lamp->_calls, (std::vector<std::string>{"SetLevel 4", "Dim 0.500000", "Say on", "SetLevel 4",
                                                      "Dim 0.500000", "Say on"}));
    // "ref:Wall" names the object; its first component (Health) lacks Flash, so the Lamp beside it takes it.
    EXPECT_EQ(wallLamp->_calls, (std::vector<std::string>{"Flash", "Flash"}));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "EventBinding: BrightLamp on 'Room' has no bindable method 'Explode'"), 1);
    // A total of one also shows that the entry with the null target is skipped silently.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Destroy(wall);
    wallLamp->_calls.clear();
    // Index 3 is the Flash binding on the wall. It must do nothing as soon as Destroy has
    // returned, as no frame is stepped in between.
    lamp->_onSwitch[3].Invoke();
    EXPECT_TRUE(wallLamp->_calls.empty());
}

}  // namespace
}  // namespace assets_test

namespace assets_test {
namespace {

TEST(EventBindingTest, AMethodTakingAComponentReceivesTheOneTheEventCarriesAndIsSkippedWithoutIt) {
    RegisterTestTypes();
    Engine engine;
    GameObject* room = GameObject::Create("Room");
    auto* lamp = room->AddComponent<Lamp>();
    GameObject* visitor = GameObject::Create("Visitor");
    auto* health = visitor->AddComponent<Health>();
    auto* other = visitor->AddComponent<Lamp>();  // not a Health: the method is not called with it

    ReadContext context{"templates/Room.json", nullptr, room};
    JsonReader::Apply(nlohmann::json::parse(R"({"_onSwitch": [{"target": "ref:#Lamp", "method": "Greet"}]})"),
                      *lamp, context, "components[0] (Lamp)");
    ASSERT_EQ(context.errors, 0);
    lamp->_onSwitch.Invoke(health);
    // The visitor also has a Health, but only the component passed in counts; its siblings are not
    // searched for a match.
    lamp->_onSwitch.Invoke(other);
    lamp->_onSwitch.Invoke();
    EXPECT_EQ(lamp->_calls, (std::vector<std::string>{"Greet Visitor"}));
}

}  // namespace
}  // namespace assets_test
