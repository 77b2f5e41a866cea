// The order of the steps that close a frame: fonts, sound, then the cabinet's write-back.
#include "FrameClose.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Recorder final : app::FrameCloseSteps {
    std::string order;
    void fonts() override { order += 'f'; }
    void sound() override { order += 's'; }
    void cabinet() override { order += 'c'; }
};

TEST(FrameClose, TheFontsGoUpBeforeTheSoundDriverAndTheWriteBackIsLast)
{
    Recorder steps;
    app::closeFrame(steps);
    EXPECT_EQ(steps.order, "fsc");
    app::closeFrame(steps);
    EXPECT_EQ(steps.order, "fscfsc"); // each step once a frame
}

} // namespace
