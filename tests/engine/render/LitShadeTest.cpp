// The lit shading as the CPU mirror computes it (the window tests hold the GPU to it): bright
// surfaces roll off instead of clipping, and the ambient turns from ground to sky with the normal.
#include <gtest/gtest.h>

#include "engine/render/Shaders.h"

namespace {

using eng::Color;
using eng::Shaders;
using eng::Vector3;

TEST(LitShade, HighlightsRollOffBelowWhiteAndKeepTheirOrder) {
    // Below the knee nothing changes; above it every step stays a step and none reaches 1.
    EXPECT_FLOAT_EQ(Shaders::SoftClip(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Shaders::SoftClip(0.8f), 0.8f);
    float previous = Shaders::SoftClip(0.8f);
    for (float c = 0.85f; c <= 2.0f; c += 0.05f) {
        const float clipped = Shaders::SoftClip(c);
        EXPECT_GT(clipped, previous) << c;
        EXPECT_LT(clipped, 1.f) << c;
        previous = clipped;
    }
    // A light ground under a strong sun keeps its hue: channels stay apart instead of all
    // clipping to white.
    const Color sand = Shaders::LitShade({0.85f, 0.7f, 0.5f, 1}, Vector3::Up(), Vector3::Up(),
                                         {1, 0.95f, 0.85f, 1}, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_LT(sand.r, 1.f);
    EXPECT_GT(sand.r - sand.b, 0.12f);
    EXPECT_GT(sand.g - sand.b, 0.05f);
}

TEST(LitShade, TheAmbientTurnsFromGroundToSkyWithTheNormal) {
    const Color albedo{0.5f, 0.5f, 0.5f, 1};
    const Color sky{0.6f, 0.6f, 0.6f, 1}, ground{0.2f, 0.2f, 0.2f, 1};
    const Color black = Color::Black();
    // No direct light: only the ambient shows.
    struct Case {
        Vector3 normal;
        float expected;
    };
    for (const Case& c : {Case{Vector3::Up(), 0.5f * 0.6f}, Case{Vector3::Down(), 0.5f * 0.2f},
                          Case{Vector3::Right(), 0.5f * 0.4f}}) {
        const Color lit = Shaders::LitShade(albedo, c.normal, Vector3::Up(), black, sky, ground);
        EXPECT_NEAR(lit.r, c.expected, 1e-5f) << c.normal.x << "," << c.normal.y;
    }
    // One ambient for both sides is the plain form.
    const Color plain = Shaders::LitShade(albedo, Vector3::Down(), Vector3::Up(), black, sky);
    EXPECT_NEAR(plain.r, 0.5f * 0.6f, 1e-5f);
}

}  // namespace
