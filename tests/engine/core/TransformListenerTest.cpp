// A listener hears every pose write that reaches its transform, through parents and re-parenting
// too, and its links stay sound whichever of the two goes first.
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
        onMiddle.heard = 0;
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
    first.heard = second.heard = third.heard = 0;
    a->Transform().SetPosition({2, 0, 0});
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 0);
    EXPECT_EQ(third.heard, 0);
    b->Transform().SetPosition({2, 0, 0});
    EXPECT_EQ(third.heard, 1);
    third.Watch(b->Transform());  // already there: still once per write
    b->Transform().SetPosition({3, 0, 0});
    EXPECT_EQ(third.heard, 2);

    // A listener that goes before its transform leaves the others linked.
    auto shortLived = std::make_unique<CountingListener>();
    shortLived->Watch(a->Transform());
    shortLived.reset();
    a->Transform().SetPosition({4, 0, 0});
    EXPECT_EQ(first.heard, 2);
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
