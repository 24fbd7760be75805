/*
 * Checks the built-in shapes against a table of expected bounds, and the Mesh constructor against
 * bad index lists. Each table row runs as its own test: the full mesh goes through CheckShape with
 * exact bounds, then its coarser levels go through it with loose ones. Between levels both the
 * triangle count and the pixel threshold must fall strictly. Plain tests at the end cover the
 * sharing of meshes and the rejection of unusable indices.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "host/render/Primitives.h"

namespace mm::render {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    glm::vec3 min;
    glm::vec3 max;
};

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveCase> {};

// exact: the bounds are the documented ones; otherwise (coarser cuts of a round shape) they lie inside them
// and fill most of them.
void CheckShape(const PrimitiveCase& c, const std::shared_ptr<const Mesh>& mesh, bool exact) {
    // An empty mesh would pass the loops below without testing anything. The assertion leaves only
    // this function, so the caller carries on.
    ASSERT_FALSE(mesh->indices().empty()) << Primitives::Name(c.type);
    EXPECT_EQ(mesh->indices().size() % 3, 0u);
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = mesh->bounds().min[axis], hi = mesh->bounds().max[axis];
        if (exact) {
            EXPECT_NEAR(lo, c.min[axis], 1e-4f) << Primitives::Name(c.type) << " axis " << axis;
            EXPECT_NEAR(hi, c.max[axis], 1e-4f) << Primitives::Name(c.type) << " axis " << axis;
        } else {
            EXPECT_GE(lo, c.min[axis] - 1e-4f);
            EXPECT_LE(hi, c.max[axis] + 1e-4f);
            // A coarse cut of a shape 1 wide must span more than 0.85. A flat axis could not pass,
            // since 0 is not greater than 0.
            EXPECT_GT(hi - lo, 0.85f * (c.max[axis] - c.min[axis]));
        }
    }
    for (const MeshVertex& v : mesh->vertices())
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // Y up and +Z into the screen: a triangle facing the viewer has its cross product pointing away from
    // the viewer, i.e. against its normal; GL then sees it counter-clockwise (the default front face).
    const auto& vs = mesh->vertices();
    const auto& is = mesh->indices();
    int wrong = 0;
    for (std::size_t i = 0; i < is.size(); i += 3) {
        const glm::vec3 a = vs[is[i]].position, b = vs[is[i + 1]].position, d = vs[is[i + 2]].position;
        const glm::vec3 n = vs[is[i]].normal + vs[is[i + 1]].normal + vs[is[i + 2]].normal;
        // For a=(0,0,0), b=(1,0,0), d=(0,1,0) the cross product is (0,0,1), so the summed normals
        // must point towards -Z. A triangle with no area gives 0 and counts as wrong too.
        if (glm::dot(glm::cross(b - a, d - a), n) >= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << Primitives::Name(c.type);
    // Normals point away from the centre on closed shapes.
    if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
        for (const MeshVertex& v : vs) {
            if (glm::length(v.position) > 1e-3f) {
                EXPECT_GT(glm::dot(v.normal, v.position), -1e-4f);
            }
        }
    }
}

TEST_P(PrimitiveShapes, HaveTheDocumentedBoundsUnitNormalsAndFrontFacesWoundAlongThem) {
    const PrimitiveCase c = GetParam();
    const auto mesh = Primitives::Get(c.type);
    ASSERT_TRUE(mesh);
    CheckShape(c, mesh, true);
    // The simpler stand-ins keep the shape, with fewer triangles the smaller they are drawn.
    int previous = mesh->triangleCount();
    float below = 1e9f;
    for (const MeshLod& lod : mesh->lods()) {
        CheckShape(c, lod.mesh, false);
        EXPECT_LT(lod.mesh->triangleCount(), previous);
        EXPECT_LT(lod.belowPixels, below);
        previous = lod.mesh->triangleCount();
        below = lod.belowPixels;
    }
    const bool round =
        c.type != PrimitiveType::Box && c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad;
    EXPECT_EQ(!mesh->lods().empty(), round);
    if (round) {
        EXPECT_EQ(mesh->LodFor(1000.0f), nullptr);
        // LodFor gives the address of the level's own mesh pointer, or null when the full mesh is
        // to be drawn. Thresholds fall along the list, so the smallest size must pick the last
        // entry.
        EXPECT_EQ(mesh->LodFor(1.0f), &mesh->lods().back().mesh);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      PrimitiveCase{PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                      PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                      PrimitiveCase{PrimitiveType::Cylinder, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      PrimitiveCase{PrimitiveType::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Cone, glm::vec3(-0.5f), glm::vec3(0.5f)}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and each name must be
        // unique.
        return std::string(Primitives::Name(info.param.type));
    });

TEST(Primitives, AreMadeOnceAndShared) {
    EXPECT_EQ(Primitives::Get(PrimitiveType::Sphere).get(), Primitives::Get(PrimitiveType::Sphere).get());
    EXPECT_NE(Primitives::Get(PrimitiveType::Sphere)->id(), Primitives::Get(PrimitiveType::Box)->id());
    EXPECT_EQ(Primitives::Get(PrimitiveType::Count), nullptr);
}

TEST(Mesh, WithIndicesOutOfRangeIsLeftEmpty) {
    // Two vertices allow indices 0 and 1 only, so the 2 rejects the whole list.
    const Mesh bad("bad", {MeshVertex{}, MeshVertex{}}, {0, 1, 2});
    EXPECT_TRUE(bad.indices().empty());
    // Here both indices are in range, but two of them do not make a triangle.
    const Mesh partial("partial", {MeshVertex{}, MeshVertex{}, MeshVertex{}}, {0, 1});
    EXPECT_TRUE(partial.indices().empty());
}

}  // namespace
}  // namespace mm::render
