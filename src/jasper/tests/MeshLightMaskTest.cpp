// Local-light masks of a mesh: the slot count of a mask, and a refresh that never raises the used slots past the set-up's capacity.
#include <gtest/gtest.h>

#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/parameters/MeshParameters.h"

using jasper::scene::parameters::LightUsage;
using jasper::scene::parameters::MeshParameters;

TEST(MeshLightMasks, SlotCountAndClampedRefresh)
{
    const std::pair<std::uint16_t, std::uint8_t> counts[] = {{0, 0}, {1, 1}, {0x0005, 3}, {0x8000, 16}, {0xFFFF, 16}};
    for (const auto& [mask, n] : counts)
        EXPECT_EQ(jasper::scene::parameters::maskSlotCount(mask), n) << mask;

    struct Case {
        std::uint16_t setupPoints;    // the mask the set-up sized the slots for
        LightUsage refresh;
        std::uint8_t usedPoints, usedDirections;
    } cases[] = {
        {0x0007, {1, 0x0005, 0}, 3, 0},       // within the capacity of 3
        {0x0001, {1, 0x0005, 0x0003}, 1, 0},  // a shader change asks for more: clamped
        {0x00FF, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        MeshParameters p;
        p.setup({0, c.setupPoints, 0});
        const std::uint8_t capacity = p.getPositionCapacity();
        p.updateLocalLightMasks(c.refresh);
        EXPECT_EQ(p.getPositionMask(), c.refresh.pointMask);
        EXPECT_EQ(p.getDirectionMask(), c.refresh.directionMask);
        EXPECT_EQ(p.getPositionMax(), c.usedPoints);
        EXPECT_EQ(p.getDirectionMax(), c.usedDirections);
        EXPECT_EQ(p.getPositionCapacity(), capacity);
        for (std::uint32_t i = 0; i < p.getPositionMax(); ++i)
            EXPECT_NE(p.getLocalLightPosition(i), nullptr);
    }
}

// A material's shader change refreshes the mesh's masks from its materials (none here: all zero)
// and leaves what the set-up made: the slots and the local-lights flag.
TEST(MeshLightMasks, AShaderChangeRefreshesOnlyTheMasks)
{
    jasper::scene::element::Mesh mesh;
    MeshParameters& p = mesh.getParameters();
    p.setup({0, 0x0007, 0x0001});
    ASSERT_TRUE(p.usesLocalLights());
    mesh.refreshRequirements();
    EXPECT_EQ(p.getPositionMask(), 0);
    EXPECT_EQ(p.getDirectionMask(), 0);
    EXPECT_EQ(p.getPositionMax(), 0);
    EXPECT_EQ(p.getDirectionMax(), 0);
    EXPECT_EQ(p.getPositionCapacity(), 3);
    EXPECT_EQ(p.getDirectionCapacity(), 1);
    EXPECT_TRUE(p.usesLocalLights());
}
