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
    } cases[] = {{"sand", "Land", GroundDetail::Sand},         {"grass", "Land", GroundDetail::Grass},
                 {"rock", "Cliff", GroundDetail::Rock},        {"road", "Track", GroundDetail::Asphalt},
                 {"water", "Water", GroundDetail::Water},      {"Untagged", "Shore", GroundDetail::Sand},
                 {"Untagged", "Road2", GroundDetail::Asphalt}, {"Untagged", "Helipad", GroundDetail::None},
                 {"Enemy", "Shore", GroundDetail::None}};
    for (const auto& c : cases)
        EXPECT_EQ(GroundDetail::layerFor(c.tag, c.name), c.want) << c.tag << " " << c.name;
}

}  // namespace
}  // namespace rl
