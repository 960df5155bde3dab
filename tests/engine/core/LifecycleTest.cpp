// The lifecycle rules every component relies on: creation on first activation,
// enable/disable on every change, start before the first update, immediate
// logical destruction and execution order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// One list for all components keeps the relative order of their calls, and it can still be read
// after a component is destroyed. Entries have the form "tag:hook".
std::vector<std::string> g_calls;

// Writes every hook it receives to g_calls. The tag tells instances apart, and the order is handed
// to the engine through ExecutionOrder.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "R", int order = 0) : _tag(std::move(tag)), _order(order) {}
    int ExecutionOrder() const override { return _order; }
    void OnCreate() override { Log("create"); }
    void OnStart() override { Log("start"); }
    void OnEnable() override { Log("enable"); }
    void OnDisable() override { Log("disable"); }
    void Update() override {
        Log("update");
        // The update is logged first, so the hooks caused by the destruction appear after it in
        // the list.
        if (destroySelfInUpdate) Destroy(&GameObject());
    }
    void LateUpdate() override { Log("late"); }
    void OnDestroy() override { Log("destroy"); }
    bool destroySelfInUpdate = false;

private:
    void Log(const char* what) { g_calls.push_back(_tag + ":" + what); }
    std::string _tag;
    int _order;
};

using Calls = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and would otherwise carry calls over from the previous test. The engine
    // member is built before SetUp runs, so each test begins with a new engine and an empty list.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, TreeCreatedActiveRunsCreateEnableAtOnceAndStartNextFrame) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>("P");
    GameObject* child = GameObject::Create("child", &parent->Transform());
    child->AddComponent<Recorder>("C");
    // The hooks run inside AddComponent, without a frame: each component gets create and enable
    // before the next line of the test executes.
    EXPECT_EQ(g_calls, (Calls{"P:create", "P:enable", "C:create", "C:enable"}));

    g_calls.clear();
    engine.StepFrame(0.02f);
    // Each phase covers the whole tree before the next begins, with the parent ahead of the child.
    EXPECT_EQ(g_calls, (Calls{"P:start", "C:start", "P:update", "C:update", "P:late", "C:late"}));
}

TEST_F(LifecycleTest, InactiveTreeWaitsForActivationByAnAncestor) {
    GameObject* root = GameObject::Create("root");
    // Deactivated before the child is added, so the child's components are never active in the
    // hierarchy when they are attached.
    root->SetActive(false);
    GameObject* child = GameObject::Create("child", &root->Transform());
    child->AddComponent<Recorder>("C");
    auto* disabled = child->AddComponent<Recorder>("D");
    disabled->SetEnabled(false);
    engine.StepFrame(0.02f);
    EXPECT_TRUE(g_calls.empty());

    root->SetActive(true);
    // Creation happens for a disabled component too; enabling does not.
    EXPECT_EQ(g_calls, (Calls{"C:create", "C:enable", "D:create"}));

    g_calls.clear();
    root->SetActive(false);
    root->SetActive(true);
    // No second create, as that hook runs once per component. D stays silent because it is still
    // disabled.
    EXPECT_EQ(g_calls, (Calls{"C:disable", "C:enable"}));

    g_calls.clear();
    disabled->SetEnabled(true);
    engine.StepFrame(0.02f);
    // D was created earlier, so enabling it logs only "enable". C was enabled before but no frame
    // has run since, so both start in this one.
    EXPECT_EQ(g_calls, (Calls{"D:enable", "C:start", "D:start", "C:update", "D:update", "C:late", "D:late"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsOnlyWhenEnabled) {
    GameObject* go = GameObject::Create("go");
    auto* r = go->AddComponent<Recorder>("R");
    r->SetEnabled(false);
    // Drops the create, enable and disable calls already made, since the component was active when
    // it was added.
    g_calls.clear();
    engine.StepFrame(0.02f);
    engine.StepFrame(0.02f);
    EXPECT_EQ(g_calls, Calls{});

    r->SetEnabled(true);
    r->SetEnabled(true);  // no second enable
    engine.StepFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"R:enable", "R:start", "R:update", "R:late"}));
}

TEST_F(LifecycleTest, DestroyInsideOwnUpdateTakesEffectAtOnce) {
    GameObject* a = GameObject::Create("a");
    auto* ra = a->AddComponent<Recorder>("A");
    auto* second = a->AddComponent<Recorder>("A2");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>("B");
    Ref<GameObject> refA(a);
    Ref<Recorder> refComponent(second);
    // Gets the start hooks out of the way, so the next frame shows only updates and the
    // destruction.
    engine.StepFrame(0.02f);

    // A's Update destroys the object that also carries A2. Both components are disabled before
    // either is destroyed, and neither reaches the late phase.
    ra->destroySelfInUpdate = true;
    g_calls.clear();
    engine.StepFrame(0.02f);
    // A2 never updates after A destroyed the object; B goes on.
    EXPECT_EQ(g_calls, (Calls{"A:update", "A:disable", "A2:disable", "A:destroy", "A2:destroy", "B:update",
                              "B:late"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refComponent);
    EXPECT_EQ(engine.ActiveScene().Find("a"), nullptr);
}

TEST_F(LifecycleTest, RefReadsEmptyRightAfterDestroy) {
    GameObject* go = GameObject::Create("go");
    auto* r = go->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("child", &go->Transform());
    Ref<GameObject> goRef(go);
    Ref<Recorder> componentRef(r);
    Ref<GameObject> childRef(child);
    // The transform belongs to the child, so this also checks that destroying the parent reaches
    // the components of its descendants.
    Ref<Transform> transformRef(&child->Transform());
    ASSERT_TRUE(goRef && componentRef && childRef && transformRef);

    Destroy(go);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(transformRef);
    // The memory stays until the end of the frame: the raw pointer is still readable.
    EXPECT_TRUE(go->IsDestroyed());
    Destroy(go);  // harmless twice
    engine.StepFrame(0.02f);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("go");
    auto* a = go->AddComponent<Recorder>("A");
    go->AddComponent<Recorder>("B");
    g_calls.clear();
    // Given a component instead of an object, Destroy removes just that one. The hooks run within
    // the call, and the component count drops before any frame is stepped.
    Destroy(a);
    EXPECT_EQ(g_calls, (Calls{"A:disable", "A:destroy"}));
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    engine.StepFrame(0.02f);
    EXPECT_EQ(g_calls.back(), "B:late");
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirstAcrossTheTree) {
    GameObject* root = GameObject::CreateDetached("root").release();
    // Takes the ownership back at once. The raw root pointer stays usable after the unique_ptr is
    // moved into the scene, because the object itself does not move.
    std::unique_ptr<GameObject> owned(root);
    root->AddComponent<Recorder>("late", 10);
    GameObject* child = GameObject::Create("child", &root->Transform());
    child->AddComponent<Recorder>("model", -100);
    child->AddComponent<Recorder>("plain", 0);
    EXPECT_TRUE(g_calls.empty());  // detached trees run no hooks

    engine.ActiveScene().AddRoot(std::move(owned));
    // Execution order outranks position in the tree: -100, 0, 10 puts the parent's component last.
    // Each component still gets create and enable as a pair.
    EXPECT_EQ(g_calls, (Calls{"model:create", "model:enable", "plain:create", "plain:enable", "late:create",
                              "late:enable"}));
    g_calls.clear();
    engine.StepFrame(0.02f);
    // Three starts fill indices 0 to 2 and three updates 3 to 5, so index 3 is the first update
    // and index 5 the last.
    EXPECT_EQ(g_calls[0], "model:start");
    EXPECT_EQ(g_calls[3], "model:update");
    EXPECT_EQ(g_calls[5], "late:update");
}

// A type is called only for the per-frame hooks it has; leaving out the rest must keep every
// remaining call in hook order, whatever the tree does meanwhile.
class LateOnly : public Component {
public:
    explicit LateOnly(std::string tag, int order = 0) : _tag(std::move(tag)), _order(order) {}
    int ExecutionOrder() const override { return _order; }
    void LateUpdate() override { g_calls.push_back(_tag + ":late"); }

private:
    std::string _tag;
    int _order;
};

// Compares pointers, so it finds this very component and not another one of the same type.
bool Holds(const std::vector<Component*>& order, const Component* c) {
    return std::find(order.begin(), order.end(), c) != order.end();
}

TEST_F(LifecycleTest, ATypeWithoutAHookIsLeftOutOfThatPhaseAndTheRestKeepTheirOrder) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>("A");
    LateOnly* lateOnly = GameObject::Create("b", &a->Transform())->AddComponent<LateOnly>("B");
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Recorder>("C");
    c->AddComponent<LateOnly>("first", -5);
    c->AddComponent<LateOnly>("last", 5);
    // Order -5 comes first and 5 last, even though both sit on c. Between them the components of
    // order 0 follow the tree: A, its child's B, then C. B, first and last have no update entry.
    const Calls frame{"A:update", "C:update", "first:late", "A:late", "B:late", "C:late", "last:late"};
    g_calls.clear();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine.StepFrame(0.02f);
        // Starts occur only in the first frame. Removing them lets all three frames be compared
        // with the same list.
        g_calls.erase(std::remove_if(g_calls.begin(), g_calls.end(),
                                     [](const std::string& call) { return call.ends_with(":start"); }),
                      g_calls.end());
        EXPECT_EQ(g_calls, frame);
        g_calls.clear();
    }
    Scene& scene = engine.ActiveScene();
    EXPECT_FALSE(Holds(scene.HookOrder(HookPhase::Update), lateOnly));
    EXPECT_TRUE(Holds(scene.HookOrder(HookPhase::LateUpdate), lateOnly));

    // The tree changes: b moves under c, a goes inactive and back, a newcomer joins under b.
    lateOnly->Transform().SetParent(&c->Transform());
    // Switching a off and on must not cost it its place before c. The disable and enable calls
    // this logs are cleared below.
    a->SetActive(false);
    a->SetActive(true);
    GameObject::Create("d", &lateOnly->Transform())->AddComponent<Recorder>("D");
    g_calls.clear();
    engine.StepFrame(0.02f);
    // With b now under c and d under b, the late phase runs A, C, B, D between the two outer
    // orders. Only D starts, because the others did so in an earlier frame.
    EXPECT_EQ(g_calls, (Calls{"D:start", "A:update", "C:update", "D:update", "first:late", "A:late", "C:late",
                              "B:late", "D:late", "last:late"}));
    EXPECT_FALSE(Holds(scene.HookOrder(HookPhase::Update), lateOnly));
}

// Having a hook must not depend on where it is overridden: Derived calls Base::Update itself, and
// Inherits only gets it from Base.
TEST_F(LifecycleTest, AnOverrideThatCallsItsBasesHookKeepsBeingCalled) {
    class Base : public Component {
    public:
        void Update() override { g_calls.push_back("base"); }
    };
    class Derived : public Base {
    public:
        void Update() override {
            Base::Update();
            g_calls.push_back("derived");
        }
    };
    class Inherits : public Base {};
    GameObject::Create("derived")->AddComponent<Derived>();
    GameObject::Create("inherits")->AddComponent<Inherits>();
    // Repeated so that a component dropped after its first call would be noticed.
    for (int i = 0; i < 3; ++i) {
        g_calls.clear();
        engine.StepFrame(0.02f);
        EXPECT_EQ(g_calls, (Calls{"base", "derived", "base"}));
    }
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Recorder>("R");
    g_calls.clear();
    go->Transform().SetParent(&hidden->Transform());
    // The disable comes from SetParent itself, since no frame is stepped in this test.
    EXPECT_EQ(g_calls, Calls{"R:disable"});
    EXPECT_FALSE(go->ActiveInHierarchy());
    // Without a parent the object is a root again and active. The list was not cleared, so the
    // next check sees both calls, and no second create.
    go->Transform().SetParent(nullptr);
    EXPECT_EQ(g_calls, (Calls{"R:disable", "R:enable"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    class Spawner : public Component {
    public:
        void Update() override {
            // Without the flag each later frame would spawn another object and add its calls to
            // the list.
            if (!spawned) {
                spawned = true;
                GameObject::Create("spawned")->AddComponent<Recorder>("S");
            }
        }
        bool spawned = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    engine.StepFrame(0.02f);
    // The new component is created and enabled during the spawner's update, yet it gets no start,
    // update or late call in that same frame.
    EXPECT_EQ(g_calls, (Calls{"S:create", "S:enable"}));
    g_calls.clear();
    engine.StepFrame(0.02f);
    EXPECT_EQ(g_calls, (Calls{"S:start", "S:update", "S:late"}));
}

TEST_F(LifecycleTest, SceneReplacementDestroysTheOldObjects) {
    GameObject::Create("old")->AddComponent<Recorder>("O");
    engine.StepFrame(0.02f);
    g_calls.clear();
    engine.ReplaceSceneAtEndOfFrame(
        "Next", [](Scene& scene) { scene.CreateObject("new")->AddComponent<Recorder>("N"); });
    engine.StepFrame(0.02f);
    // The old scene finishes its update and late phases first. Its objects are then disabled and
    // destroyed before the callback fills the new scene, whose component has no start yet.
    EXPECT_EQ(g_calls, (Calls{"O:update", "O:late", "O:disable", "O:destroy", "N:create", "N:enable"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
    EXPECT_NE(engine.ActiveScene().Find("new"), nullptr);
}

TEST_F(LifecycleTest, TheSceneClockRestartsWithEachSceneWhileTheGameClockRunsOn) {
    // Each step is 0.05 s, which stays below the 0.1 s cap on a frame's delta.
    engine.StepFrame(0.5f / 10);
    engine.StepFrame(0.5f / 10);
    EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0.1, 1e-6);
    engine.ReplaceSceneAtEndOfFrame("Next", [](Scene&) {});
    engine.StepFrame(0.05f);
    EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0, 1e-9);  // read after the frame that loaded it
    Time::SetTimeScale(2);
    engine.StepFrame(0.05f);
    EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0.1, 1e-6);  // scaled, as game time is
    // Three frames at scale 1 and one at scale 2 give 3 * 0.05 + 0.1 = 0.25, so the frame that
    // replaced the scene counts here as well.
    EXPECT_NEAR(Time::TimeSinceStart(), 0.25, 1e-6);
}

}  // namespace
}  // namespace eng
