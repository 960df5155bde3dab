/*
 * Checks how world and local poses follow from one another through a tree of transforms. The early
 * tests pin small hand-computed cases, and the seeded random test compares world rotation and
 * scale with values rebuilt from the local ones by two recursive helpers. The last test covers
 * path lookup and the refusal of a cyclic parent. Each test declares its Engine before it creates
 * objects, so the objects live in that engine's scene and no tree is shared between tests.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

// Compares each component with an absolute tolerance, because poses that pass through Euler angles
// and quaternions pick up rounding errors. It suits the small coordinates used here, not large
// worlds.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldValuesComposeThroughTheParentChain) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->Transform().SetLocalPosition({10, 0, 0});
    parent->Transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->Transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", &parent->Transform());
    child->Transform().SetLocalPosition({0, 0, 1});

    // +90 about Y turns +Z toward +X; the parent's scale doubles the offset.
    ExpectNear(child->Transform().Position(), {12, 0, 0});
    ExpectNear(child->Transform().Forward(), {1, 0, 0});
    // The way back undoes the steps in reverse: minus the parent's position leaves (2, 0, 0), the
    // inverse rotation gives (0, 0, 2), and dividing by the scale gives (0, 0, 1).
    ExpectNear(parent->Transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // A world write has to be stored as a local value. The offset from the parent is (0, 0, -4);
    // the parent's rotation takes +X to -Z, so that is 4 along local X, halved by the scale to 2.
    child->Transform().SetPosition({10, 0, -4});
    ExpectNear(child->Transform().LocalPosition(), {2, 0, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    a->Transform().SetPosition({5, 1, 0});
    GameObject* b = GameObject::Create("b");
    b->Transform().SetPosition({1, 1, 1});

    // With true the world pose stays and the local position is recomputed: (1, 1, 1) - (5, 1, 0) =
    // (-4, 0, 1).
    b->Transform().SetParent(&a->Transform(), true);
    ExpectNear(b->Transform().Position(), {1, 1, 1});
    ExpectNear(b->Transform().LocalPosition(), {-4, 0, 1});

    // With false the local values stay, so without a parent (-4, 0, 1) becomes the world position.
    // The object must also be findable by name in the scene again.
    b->Transform().SetParent(nullptr, false);
    ExpectNear(b->Transform().Position(), {-4, 0, 1});
    EXPECT_EQ(engine.ActiveScene().Find("b"), b);
}

TEST(TransformTest, HasChangedIsSetByAWriteThroughTheParent) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->Transform());
    // Clears the flag first, so that the parent's write is what sets it.
    b->Transform().SetHasChanged(false);
    a->Transform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(b->Transform().HasChanged());
}

// The world rotation and scale are cached; every mix of writes, reads, reparenting and cleared
// change flags must read exactly what composing the local values from the root gives, bit for bit.
Quaternion ComposedRotation(const Transform& t) {
    // Normalizes after each product, from the root down. The test compares exact floats, so
    // another order of multiplication or a single normalization at the end would round differently
    // and fail.
    return t.Parent() ? (ComposedRotation(*t.Parent()) * t.LocalRotation()).Normalized() : t.LocalRotation();
}

// Multiplies scales component by component and ignores rotation, which is what the lossy scale is
// compared with.
Vector3 ComposedScale(const Transform& t) {
    return t.Parent() ? Vector3::Scale(ComposedScale(*t.Parent()), t.LocalScale()) : t.LocalScale();
}

TEST(TransformTest, ACachedWorldRotationOrScaleNeverOutlivesAWriteAboveIt) {
    Engine engine;
    std::vector<Transform*> nodes;
    nodes.push_back(&GameObject::Create("root")->Transform());
    // Parent index (i - 1) / 2 builds a binary tree: 1 and 2 under 0, 3 and 4 under 1, 5 and 6
    // under 2. That gives writes at the root two levels to reach.
    for (int i = 1; i < 7; ++i)
        nodes.push_back(&GameObject::Create("n" + std::to_string(i), nodes[(i - 1) / 2])->Transform());
    // The fixed seed makes a failure repeatable with the same standard library, and the step
    // number in the message says where it happened.
    std::mt19937 random(23);
    auto pick = [&] { return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)]; };
    auto angle = [&] { return std::uniform_real_distribution<float>(-180, 180)(random); };
    for (int step = 0; step < 4000; ++step) {
        Transform* node = pick();
        switch (std::uniform_int_distribution<int>(0, 7)(random)) {
            case 0:
                node->SetLocalRotation(Quaternion::Euler(angle(), angle(), angle()));
                break;
            case 1:
                node->SetRotation(Quaternion::Euler(angle(), angle(), angle()));
                break;
            case 2: {
                // A new parent outside the node's own subtree, or none.
                Transform* parent = pick();
                // Picks that would form a cycle are skipped and leave the tree as it is. Even
                // steps keep the world pose and odd ones the local values, so both ways of
                // reparenting are mixed in.
                if (parent != node && !parent->IsChildOf(*node)) node->SetParent(parent, step % 2 == 0);
                break;
            }
            case 3:
                node->SetHasChanged(false);
                break;
            case 4:
                (void)node->Position();  // reads the matrix, not the rotation
                break;
            case 5: {
                const float size = std::uniform_real_distribution<float>(0.5f, 2)(random);
                // With size from 0.5 to 2, z runs from 1.75 down to 1. The scale is uneven but
                // stays clear of zero on each axis.
                node->SetLocalScale({size, 1, 2 - size * 0.5f});
                break;
            }
            case 6: {
                // The expected value is built from parents and local values alone, so computing it
                // first does not ask for the world scale that is under test.
                const Vector3 expected = ComposedScale(*node);
                const Vector3 read = node->LossyScale();
                ASSERT_EQ(std::tie(read.x, read.y, read.z), std::tie(expected.x, expected.y, expected.z))
                    << "step " << step << ", " << node->GameObject().Name();
                break;
            }
            default: {
                const Quaternion expected = ComposedRotation(*node);
                const Quaternion read = node->Rotation();
                ASSERT_EQ(std::tie(read.x, read.y, read.z, read.w),
                          std::tie(expected.x, expected.y, expected.z, expected.w))
                    << "step " << step << ", " << node->GameObject().Name();
            }
        }
    }
}

TEST(TransformTest, FindWalksPathsAndRejectsCycles) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* visual = GameObject::Create("Visual", &root->Transform());
    GameObject* hips = GameObject::Create("Hips", &visual->Transform());
    EXPECT_EQ(root->Find("Visual/Hips"), hips);
    EXPECT_EQ(root->Find("Visual/Nope"), nullptr);

    // The refused call must leave both ends alone: root stays without a parent and hips stays the
    // first child of visual.
    root->Transform().SetParent(&hips->Transform());  // would make a cycle: refused
    EXPECT_EQ(root->Transform().Parent(), nullptr);
    EXPECT_EQ(hips->Transform().SiblingIndex(), 0);
}

}  // namespace
}  // namespace eng
