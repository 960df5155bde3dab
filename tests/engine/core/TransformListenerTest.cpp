// A listener hears the first pose write that reaches its transform after it was served, through
// parents and re-parenting too, and its links stay sound whichever of the two goes first.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransformListener.h"

namespace eng {
namespace {

class CountingListener final : public TransformListener {
public:
    void TransformChanged() override { ++heard; }
    /// Forgets what it heard and wants the next write, as a cache does once it has caught up.
    void Serve() {
        heard = 0;
        ExpectNextWrite();
    }
    int heard = 0;
};

TEST(TransformListenerTest, HearsWritesToItsTransformAndItsAncestorsButNotToItsChildren) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", &root->Transform());
    GameObject* leaf = GameObject::Create("leaf", &middle->Transform());
    GameObject* elsewhere = GameObject::Create("elsewhere");
    CountingListener onMiddle;
    onMiddle.Watch(middle->Transform());
    EXPECT_EQ(onMiddle.Watched(), &middle->Transform());

    Transform& r = root->Transform();
    Transform& m = middle->Transform();
    Transform& l = leaf->Transform();
    Transform& e = elsewhere->Transform();
    auto heard = [&](auto write) {
        onMiddle.Serve();
        write();
        return onMiddle.heard > 0;
    };
    EXPECT_TRUE(heard([&] { m.SetPosition({1, 0, 0}); })) << "own position";
    EXPECT_TRUE(heard([&] { m.SetEulerAngles({0, 30, 0}); })) << "own rotation";
    EXPECT_TRUE(heard([&] { m.SetLocalScale({2, 2, 2}); })) << "own scale";
    EXPECT_TRUE(heard([&] { m.SetPositionAndRotation({0, 1, 0}, Quaternion::Identity()); })) << "both";
    EXPECT_TRUE(heard([&] { r.SetLocalPosition({0, 0, 5}); })) << "the root moves";
    EXPECT_FALSE(heard([&] { l.SetLocalPosition({0, 0, 1}); })) << "a child moves";
    EXPECT_FALSE(heard([&] { e.SetLocalPosition({3, 0, 0}); })) << "another root moves";
    EXPECT_TRUE(heard([&] { m.SetParent(&e); })) << "a new parent";
    EXPECT_TRUE(heard([&] { e.Translate({1, 0, 0}); })) << "its new parent moves";
    EXPECT_FALSE(heard([&] { r.Translate({1, 0, 0}); })) << "its old parent moves";

    onMiddle.Detach();
    EXPECT_EQ(onMiddle.Watched(), nullptr);
    onMiddle.heard = 0;
    middle->Transform().SetPosition({9, 9, 9});
    EXPECT_EQ(onMiddle.heard, 0);
    onMiddle.Detach();  // twice is harmless
}

TEST(TransformListenerTest, ManyListenersKeepTheirLinksWhicheverLeavesOrMoves) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    CountingListener first, second, third;
    first.Watch(a->Transform());
    second.Watch(a->Transform());
    third.Watch(a->Transform());
    a->Transform().SetPosition({1, 0, 0});
    EXPECT_EQ(first.heard + second.heard + third.heard, 3);

    // Out of the middle, then off to another transform: the rest still hear, each once.
    second.Detach();
    third.Watch(b->Transform());
    first.Serve();
    second.Serve();
    third.Serve();
    a->Transform().SetPosition({2, 0, 0});
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 0);
    EXPECT_EQ(third.heard, 0);
    b->Transform().SetPosition({2, 0, 0});
    EXPECT_EQ(third.heard, 1);
    third.Watch(b->Transform());  // already there: still once per write
    third.Serve();
    b->Transform().SetPosition({3, 0, 0});
    EXPECT_EQ(third.heard, 1);

    // A listener that goes before its transform leaves the others linked.
    auto shortLived = std::make_unique<CountingListener>();
    shortLived->Watch(a->Transform());
    shortLived.reset();
    first.Serve();
    a->Transform().SetPosition({4, 0, 0});
    EXPECT_EQ(first.heard, 1);
}

// A write to a subtree that was written and neither read nor cleared since tells nobody anything
// new; each case reads, clears or attaches something in between, so the next write must reach it.
TEST(TransformListenerTest, AWriteAfterAReadAClearOrANewChildReachesEveryoneBelowAgain) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", &root->Transform());
    arm->Transform().SetLocalPosition({1, 0, 0});
    GameObject* hand = GameObject::Create("hand", &arm->Transform());
    hand->Transform().SetLocalPosition({1, 0, 0});
    Transform& r = root->Transform();
    Transform& h = hand->Transform();
    CountingListener onHand;
    onHand.Watch(h);

    // Written twice unread, then read: the hand is where both writes put it.
    r.SetPosition({0, 0, 1});
    r.SetPosition({0, 0, 2});
    EXPECT_EQ(h.Position(), Vector3(2, 0, 2));
    EXPECT_GE(onHand.heard, 1);
    // Read in between: each write moves it.
    for (int i = 3; i < 6; ++i) {
        r.SetPosition({0, 0, static_cast<float>(i)});
        EXPECT_EQ(h.Position(), Vector3(2, 0, static_cast<float>(i)));
    }

    // Cleared in between: the flag comes back with the next write through the root.
    r.SetPosition({0, 0, 7});
    h.SetHasChanged(false);
    r.SetPosition({0, 0, 8});
    EXPECT_TRUE(h.HasChanged());

    // Served in between without any read: it hears the next write.
    r.SetPosition({0, 0, 9});
    onHand.ExpectNextWrite();
    onHand.heard = 0;
    r.SetPosition({0, 0, 10});
    EXPECT_EQ(onHand.heard, 1);

    // A child made under a subtree written and unread, then cleared: the next write sets it.
    r.SetPosition({0, 0, 11});
    GameObject* finger = GameObject::Create("finger", &h);
    finger->Transform().SetHasChanged(false);
    r.SetPosition({0, 0, 12});
    EXPECT_TRUE(finger->Transform().HasChanged());
    EXPECT_EQ(finger->Transform().Position(), Vector3(2, 0, 12));

    // A listener that starts on such a subtree, and a subtree moved under one: both hear the next.
    r.SetPosition({0, 0, 13});
    CountingListener onFinger;
    onFinger.Watch(finger->Transform());
    r.SetPosition({0, 0, 14});
    EXPECT_EQ(onFinger.heard, 1);
    GameObject* other = GameObject::Create("other");
    other->Transform().SetPosition({5, 0, 0});
    GameObject* ring = GameObject::Create("ring");
    CountingListener onRing;
    onRing.Watch(ring->Transform());
    ring->Transform().SetPosition({1, 1, 1});
    other->Transform().SetPosition({6, 0, 0});  // written, unread
    ring->Transform().SetParent(&finger->Transform(), false);
    onRing.Serve();
    r.SetPosition({0, 0, 15});
    EXPECT_EQ(onRing.heard, 1);
    EXPECT_EQ(ring->Transform().Position(), Vector3(3, 1, 16));
    ring->Transform().SetParent(&other->Transform(), false);
    onRing.Serve();
    other->Transform().SetPosition({7, 0, 0});
    EXPECT_EQ(onRing.heard, 1);
    EXPECT_EQ(ring->Transform().Position(), Vector3(8, 1, 1));
}

TEST(TransformListenerTest, ATransformThatGoesFirstDetachesItsListeners) {
    Engine engine;
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("child", &doomed->Transform());
    CountingListener onDoomed, onChild;
    onDoomed.Watch(doomed->Transform());
    onChild.Watch(child->Transform());
    Destroy(doomed);
    engine.StepFrame(0.02f);  // the memory goes at the end of the frame
    EXPECT_EQ(onDoomed.Watched(), nullptr);
    EXPECT_EQ(onChild.Watched(), nullptr);
    onDoomed.Detach();  // and the listeners' own end touches nothing freed (the sanitizer checks)
}

}  // namespace
}  // namespace eng
