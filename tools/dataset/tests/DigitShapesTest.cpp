// The digit pictures of every set keep their shape where a face draws them, so that a player can read the money.
#include "SetDescriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A placeholder picture prints its label as large as the crop allows; a face
// of another shape stretches it. A single character (a digit, the minus) is
// unreadable once one direction is squeezed half again as much as the other.
TEST(DigitShapes, EveryDigitFaceDrawsItsPictureNearItsOwnShape)
{
    const std::vector<fs::path> files = dataset_test::setDescriptions();
    ASSERT_FALSE(files.empty());
    int digitFaces = 0;
    for (const fs::path& file : files) {
        micaset::SetText set;
        std::string error;
        ASSERT_TRUE(dataset_test::readSetDescription(file, set, error)) << file << ": " << error;
        for (const auto& scene : set.scenes)
            for (const auto& family : scene.families)
                for (const auto& face : family.faces) {
                    if (face.width <= 0 || face.height <= 0)
                        continue;
                    for (const auto& [sheetId, cropId] : face.patterns) {
                        for (const auto& sheet : set.sheets) {
                            if (sheet.id != sheetId)
                                continue;
                            for (const auto& crop : sheet.crops) {
                                if (crop.id != cropId || crop.label.size() != 1 || crop.w <= 0 || crop.h <= 0)
                                    continue;
                                const double sx = double(face.width) / crop.w, sy = double(face.height) / crop.h;
                                EXPECT_LE(std::max(sx, sy) / std::min(sx, sy), 1.5)
                                    << file.filename() << " scene " << scene.name << ": crop " << cropId << " \""
                                    << crop.label << "\" of " << crop.w << "x" << crop.h << " drawn at " << face.width
                                    << "x" << face.height;
                                ++digitFaces;
                            }
                        }
                    }
                }
    }
    EXPECT_GT(digitFaces, 0);
}

} // namespace
