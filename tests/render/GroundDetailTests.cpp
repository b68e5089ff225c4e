#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/GroundDetail.h"

namespace rl {
namespace {

constexpr GroundDetail::Layer kLayers[] = {GroundDetail::Sand, GroundDetail::Grass, GroundDetail::Rock,
                                           GroundDetail::Asphalt, GroundDetail::Water};

TEST(GroundDetail, EveryLayerKeepsTheAuthoredColourOnAverageAndVaries) {
    constexpr int n = GroundDetail::kSize;
    for (GroundDetail::Layer layer : kLayers) {
        double sum = 0;
        float lo = 1, hi = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float g = GroundDetail::sample(layer, x, y);
                sum += g;
                lo = std::min(lo, g);
                hi = std::max(hi, g);
            }
        // The shader multiplies by 2 × the texel: a mean of 0.5 leaves the colour as authored.
        EXPECT_NEAR(sum / (n * n), 0.5, 0.04) << layer;
        EXPECT_GT(hi - lo, 0.08f) << layer;
    }
}

TEST(GroundDetail, TheTileRepeatsWithoutASeam) {
    constexpr int n = GroundDetail::kSize;
    for (GroundDetail::Layer layer : kLayers) {
        // The jump across the tile's edge is no bigger than the largest jump of the smooth part inside it. The
        // grain layers add per-texel noise on top, so compare smoothed columns: averages over a whole column.
        auto column = [&](int x) {
            double s = 0;
            for (int y = 0; y < n; ++y)
                s += GroundDetail::sample(layer, x, y);
            return s / n;
        };
        double inside = 0;
        for (int x = 1; x < n; ++x)
            inside = std::max(inside, std::fabs(column(x) - column(x - 1)));
        EXPECT_LE(std::fabs(column(0) - column(n - 1)), inside + 1e-6) << layer;
    }
}

TEST(GroundDetail, GroundPlanesAreDetailedByTheirTagOrUntaggedByTheirName) {
    const struct {
        const char* tag;
        const char* name;
        GroundDetail::Layer want;
    } cases[] = {{"sand", "Land", GroundDetail::Sand},          {"grass", "Land", GroundDetail::Grass},
                 {"rock", "Cliff", GroundDetail::Rock},         {"road", "Track", GroundDetail::Asphalt},
                 {"water", "Water", GroundDetail::Water},       {"Untagged", "Shore", GroundDetail::Sand},
                 {"Untagged", "Road2", GroundDetail::Asphalt},  {"Untagged", "Helipad", GroundDetail::None},
                 {"Enemy", "Shore", GroundDetail::None},        {"Untagged", "RoadMarked", GroundDetail::Lanes},
                 {"Untagged", "RoadDirt", GroundDetail::Track}, {"Untagged", "ShoreFoam", GroundDetail::Foam},
                 {"road", "RoadMarked", GroundDetail::Asphalt}};
    for (const auto& c : cases)
        EXPECT_EQ(GroundDetail::layerFor(c.tag, c.name), c.want) << c.tag << " " << c.name;
}

// Mean of a strip's texels in a band across it (x from u0 to u1 of the width) over its whole length.
float across(GroundDetail::Layer layer, float u0, float u1, bool alpha = false) {
    constexpr int n = GroundDetail::kSize;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < n; ++y)
        for (int x = static_cast<int>(u0 * n); x < static_cast<int>(u1 * n); ++x, ++count)
            sum += alpha ? GroundDetail::alpha(layer, x, y) : GroundDetail::sample(layer, x, y);
    return static_cast<float>(sum / count);
}

TEST(GroundDetail, StripsShowRoadLinesRutsAndSurfAcrossTheirWidth) {
    // Edge lines bright on dark asphalt (full strength: 2 × texel), the centre line dashed along the length.
    EXPECT_GT(across(GroundDetail::Lanes, 0.07f, 0.09f), 0.85f);
    EXPECT_LT(across(GroundDetail::Lanes, 0.2f, 0.4f), 0.35f);
    const int centre = GroundDetail::kSize / 2;
    EXPECT_GT(GroundDetail::sample(GroundDetail::Lanes, centre, 10), 0.85f);
    EXPECT_LT(GroundDetail::sample(GroundDetail::Lanes, centre, 100), 0.4f);
    // Ruts darker than the crown between them.
    EXPECT_LT(across(GroundDetail::Track, 0.27f, 0.33f) + 0.1f, across(GroundDetail::Track, 0.45f, 0.55f));
    // Foam: surf near the sand's side, clear at both edges; every other layer is opaque.
    EXPECT_GT(across(GroundDetail::Foam, 0.26f, 0.34f, true), 0.3f);
    EXPECT_LT(across(GroundDetail::Foam, 0, 0.02f, true), 0.05f);
    EXPECT_LT(across(GroundDetail::Foam, 0.98f, 1, true), 0.05f);
    for (GroundDetail::Layer layer : kLayers)
        EXPECT_FLOAT_EQ(across(layer, 0, 1, true), 1) << layer;
}

}  // namespace
}  // namespace rl
