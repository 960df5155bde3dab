/*
 * Checks how mesh filters share built meshes: equal descriptions lead to one shared mesh, while
 * asking a filter for its own mesh gives it a separate copy that can be edited.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/render/MeshFilter.h"

namespace eng {
namespace {

TEST(MeshFilter, ObjectsAuthoredAlikeShareAMeshAndMeshMakesAnOwnCopy) {
    Engine engine;
    auto* a = GameObject::Create("A")->AddComponent<MeshFilter>();
    auto* b = GameObject::Create("B")->AddComponent<MeshFilter>();
    MeshDescription d;
    d.shape = "capsule";
    d.size = {0.7f, 1.8f, 0.7f};
    a->SetDescription(d);
    b->SetDescription(d);
    ASSERT_NE(a->SharedMesh(), nullptr);
    EXPECT_EQ(a->SharedMesh(), b->SharedMesh());

    Mesh* own = a->Mesh();
    EXPECT_NE(own, b->SharedMesh().get());
    EXPECT_NE(own->Id(), b->SharedMesh()->Id());
    std::vector<Color> red(static_cast<size_t>(own->VertexCount()), Color::Red());
    const uint64_t before = own->Version();
    EXPECT_TRUE(own->SetColors(red));
    EXPECT_GT(own->Version(), before);
    // b still holds the shared mesh, so finding no colours there proves that the write went to a's
    // copy alone.
    EXPECT_TRUE(b->SharedMesh()->Colors().empty());
    EXPECT_EQ(a->Mesh(), own);
}

}  // namespace
}  // namespace eng
