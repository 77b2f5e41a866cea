// OUTPUT TEST: every lamp and button display by hand, and the automatic lamp sequence.
#pragma once

#include <cstdint>

#include "testmenu/OPM_ErrorRows.h"
#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_OutputSequenceTest {
public:
    static constexpr std::int32_t kSteps = 43, kStepFrames = 30, kFlags = 14;
    OPM_OutputSequenceTest();
    virtual ~OPM_OutputSequenceTest();
    OPM_OutputSequenceTest(const OPM_OutputSequenceTest&) = delete;
    OPM_OutputSequenceTest& operator=(const OPM_OutputSequenceTest&) = delete;

    void reset();
    void tick();
    // Flag f (1..13: output f) of step s, as the table holds it.
    static bool stepFlag(std::int32_t s, std::int32_t f);

    std::int32_t frames = 0;
    std::int32_t step = 0;
    std::uint8_t running = 0;
    std::int32_t* flags; // the current step's 14 flags

private:
    void copyStep();
};

class OPM_OutputTest : public OPM_Menu {
public:
    explicit OPM_OutputTest(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void onExit() override;

    const OPM_OutputSequenceTest& sequence() const { return sequence_; }

private:
    void setOutput(std::int32_t row, bool on);
    bool outputOn(std::int32_t row) const;
    void stopSequence();

    OPM_OutputSequenceTest sequence_;
    OPM_ErrorRotation rotation_;
    std::int32_t displays_[5] = {};
};

} // namespace app
