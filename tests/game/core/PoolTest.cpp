// Renting and returning pooled objects: the hook order a pooled object sees,
// first-in first-out reuse and the guard against a double return.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Pool.h"
#include "game/core/UniversalObjectPool.h"

namespace game {
namespace {

// One list shared by all Pooled objects, which keeps calls in their true order across instances.
// Tests clear it just before the step they want to examine.
std::vector<std::string> g_calls;

// Writes each hook call to the shared list, with the object's active state where the order of
// activation matters. The two rent hooks also call the base version, after recording, so the entry
// shows the state before the base has run.
class Pooled : public PoolableObject {
public:
    void OnCreate() override { g_calls.push_back("create"); }
    void OnEnable() override {
        g_calls.push_back(std::string("enable:") + (GameObject().ActiveSelf() ? "1" : "0"));
    }
    void OnDisable() override { g_calls.push_back("disable"); }
    void OnBeforeRentFromPool() override {
        g_calls.push_back(std::string("beforeRent:active=") + (GameObject().ActiveInHierarchy() ? "1" : "0"));
        PoolableObject::OnBeforeRentFromPool();
    }
    void OnAfterRentFromPool() override {
        g_calls.push_back("afterRent");
        PoolableObject::OnAfterRentFromPool();
    }
    void OnReturnToPool() override { g_calls.push_back("return"); }
    void OnBeforeReturnToPool() override {
        g_calls.push_back(std::string("beforeReturn:active=") +
                          (GameObject().ActiveInHierarchy() ? "1" : "0"));
    }
    void OnAfterReturnToPool() override { g_calls.push_back("afterReturn"); }
};

using Calls = std::vector<std::string>;

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::TypeRegistry::Component<Pooled>("Pooled");
        g_calls.clear();
        // The template stays outside the scene and runs no hooks of its own: the list was cleared
        // just above, yet the first rent finds a single "create", the instance's.
        prototypeRoot = eng::GameObject::CreateDetached("Crate");
        prototype = prototypeRoot->AddComponent<Pooled>();
        pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
        owner = eng::GameObject::Create("Owner");
    }
    eng::Engine engine;
    // Owns the template, and prototype points into it. Being declared after the engine, it is
    // destroyed before it.
    std::unique_ptr<eng::GameObject> prototypeRoot;
    Pooled* prototype = nullptr;
    Pool* pool = nullptr;
    eng::GameObject* owner = nullptr;
};

TEST_F(PoolTest, FirstRentAndReturnRunTheHooksInOrder) {
    // A new instance is created, enabled and disabled again before the rent proper. It then goes
    // through the same three steps as a reused one: beforeRent while inactive, enable, afterRent.
    PoolableObject* instance = pool->CreateObject(prototype, &owner->Transform());
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, prototype);
    EXPECT_EQ(g_calls,
              (Calls{"create", "enable:1", "disable", "beforeRent:active=0", "enable:1", "afterRent"}));
    EXPECT_EQ(instance->Transform().Parent(), &owner->Transform());
    EXPECT_EQ(instance->Transform().LocalPosition(), eng::Vector3::Zero());

    // Others hear of the return only once the object is inactive and home.
    bool seenInactiveAndHome = false;
    auto sub = instance->OnReturnToPoolAsObservable().Subscribe([&] {
        seenInactiveAndHome = !instance->GameObject().ActiveSelf() &&
                              instance->Transform().Parent()->GameObject().Name() == "Crate";
    });
    g_calls.clear();
    instance->ReturnToPool();
    // The object is still active in beforeReturn and is disabled before afterReturn, so cleanup
    // that needs an active object belongs in the earlier hook.
    EXPECT_EQ(g_calls, (Calls{"return", "beforeReturn:active=1", "disable", "afterReturn"}));
    EXPECT_TRUE(seenInactiveAndHome);
    // Idle instances are parked below the pool, under Objects and then a node named after their
    // template.
    EXPECT_EQ(pool->GameObject().Find("Objects/Crate"), &instance->Transform().Parent()->GameObject());
}

TEST_F(PoolTest, IdleInstancesAreReusedFirstInFirstOut) {
    PoolableObject* a = pool->CreateObject(prototype, nullptr);
    PoolableObject* b = pool->CreateObject(prototype, nullptr);
    // Returned in the order a, b, and expected back in that order. With both rented again nothing
    // is idle, so the third request has to make a new instance.
    a->ReturnToPool();
    b->ReturnToPool();
    g_calls.clear();
    EXPECT_EQ(pool->CreateObject(prototype, nullptr), a);
    EXPECT_EQ(g_calls, (Calls{"beforeRent:active=0", "enable:1", "afterRent"}));  // no second creation
    EXPECT_EQ(pool->CreateObject(prototype, nullptr), b);
    PoolableObject* c = pool->CreateObject(prototype, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(PoolTest, ReturningTwiceIsIgnoredWithAWarning) {
    eng::LogCapture log;
    PoolableObject* a = pool->CreateObject(prototype, nullptr);
    a->ReturnToPool();
    // If this call queued the object again, the next two rents would hand the same instance to two
    // users.
    a->ReturnToPool();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "already in its pool"), 1);
    EXPECT_EQ(pool->CreateObject(prototype, nullptr), a);
    EXPECT_NE(pool->CreateObject(prototype, nullptr), a);  // it was queued once only
}

TEST_F(PoolTest, EmptyTemplateIsAnError) {
    eng::LogCapture log;
    // The cast gives the null argument a pointer type. A null template yields a null result and a
    // logged error, so callers must be ready for null.
    EXPECT_EQ(pool->CreateObject(static_cast<PoolableObject*>(nullptr), nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Can't create object from pool!!"));
}

TEST_F(PoolTest, AnObjectNotFromAPoolOnlyRunsItsHook) {
    // Added straight to a scene object, so it has no pool to go home to. ReturnToPool then runs
    // the return hook and tells observers, but skips the before and after hooks and leaves the
    // object active.
    auto* direct = eng::GameObject::Create("DropShip")->AddComponent<Pooled>();
    int heard = 0;
    auto sub = direct->OnReturnToPoolAsObservable().Subscribe([&] { ++heard; });
    g_calls.clear();
    direct->ReturnToPool();
    EXPECT_EQ(g_calls, Calls{"return"});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(direct->GameObject().ActiveSelf());
}

TEST_F(PoolTest, AfterItsTemplateIsFreedAPoolRentsOnlyWhatIsIdle) {
    auto goneRoot = eng::GameObject::CreateDetached("Barrel");
    auto* gone = goneRoot->AddComponent<Pooled>();
    eng::GameObject* container = eng::GameObject::Create("Barrels");
    auto barrels = std::make_shared<UniversalObjectPool>(*gone, container->Transform());
    PoolableObject* first = barrels->Rent();
    ASSERT_NE(first, nullptr);
    first->ReturnToPool();

    // From here the pool can no longer make copies, and Prototype() answers null instead of a
    // dangling pointer. The returned instance can still be rented; once it is out, the next rent
    // fails with an error.
    goneRoot.reset();
    EXPECT_EQ(barrels->Prototype(), nullptr);
    EXPECT_EQ(barrels->Rent(), first);  // an idle instance is a whole object of its own
    // Capture starts after the successful rent, so the single error belongs to the failing one.
    eng::LogCapture log;
    EXPECT_EQ(barrels->Rent(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "its template has been destroyed"), 1);
}

TEST_F(PoolTest, SingletonFindsTheSceneInstanceAndShutsDownWhenDestroyed) {
    EXPECT_EQ(Pool::Instance(), pool);
    eng::Destroy(&pool->GameObject());
    eng::LogCapture log;
    // Once its pool is destroyed, the lookup answers null and logs it; no replacement is created.
    EXPECT_EQ(Pool::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("already destroyed. Returning null."));
}

}  // namespace
}  // namespace game
