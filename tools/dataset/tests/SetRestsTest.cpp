// No picture of any set rests short of its pose: every one-shot key (place, turn, size, colour, hide, pattern)
// is one its bank plays.
#include "RestCheck.h"
#include "SetDescriptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SetRests, EveryTrackReachesItsLastKey)
{
    const auto files = dataset_test::setDescriptions();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        micaset::SetText set;
        std::string error;
        ASSERT_TRUE(dataset_test::readSetDescription(file, set, error)) << file << ": " << error;
        for (const std::string& found : micaset::findShortRests(set))
            ADD_FAILURE() << file.filename().string() << ": " << found
                          << "; a track played once stops on frame end - 1, so its last key goes there";
    }
}

} // namespace
