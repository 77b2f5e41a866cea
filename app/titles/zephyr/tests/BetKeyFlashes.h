// A slot title's bet reception over a live game frame: which soft button each bet key flashes.
#pragma once

#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/slot/TitleFamily.h"
#include "framework/tests/KeyPanel.h"

namespace zephyr_test {

// The soft BET (input 32) flashes game-frame button 6, soft button 1, and the soft bet-down (31) button 7, soft
// button 0; the panel's BET (SELECT 4) moves the bet with no flash. Each key is pressed in a bet reception of its
// own (Mode, the title's class) once it waits for a key. No coin routine runs in a mode test: coins waiting for the
// exchange keep bet reception open, as playable credit does. frames(frame) updates the frame once.
template <class Mode, class Frames>
void expectBetKeyFlashes(app::ObjectGameFrame& frame, app::BackupCommon& common, fwtest::KeyPanel& panel,
                         Frames frames)
{
    struct Case {
        const char* name;
        std::int32_t key;
        int flashed; // the soft button; -1 none
    };
    const Case cases[] = {
        {"soft BET", app::slot_input::Soft32, 1},
        {"soft bet-down", app::slot_input::Soft31, 0},
        {"panel BET", app::slot_input::Select4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common.setCredits(1000);
        common.setExchangeCoinCount(1);
        Mode mode;
        ASSERT_TRUE(mode.load());
        mode.onStart();
        for (int f = 0; f < 2; ++f) { // step 1, then step 2 waits for a key
            mode.update();
            frames(frame);
        }
        const std::uint32_t bet = common.getBet();
        panel.triggered = {c.key};
        mode.update();
        panel.triggered.clear();
        frames(frame);
        ASSERT_EQ(mode.lastRequest(), app::SlotMode::Count) << "bet reception went on";
        EXPECT_NE(common.getBet(), bet) << "the key took a bet";
        for (int s = 0; s < int(app::ObjectGameFrame::kButtons); ++s)
            EXPECT_EQ(frame.button(std::uint32_t(s))->getFrame() == 2.0f, s == c.flashed) << "soft button " << s;
    }
}

// A title's own flashGameFrameButton: BET is logical button 6 (soft button 1), BET-down 7 (soft button 0).
template <class Title, class Frames>
void expectDirectBetFlashes(Title& title, app::ObjectGameFrame& frame, Frames frames)
{
    title.refreshObjects();
    const std::pair<std::uint32_t, std::uint32_t> buttons[] = {{6, 1}, {7, 0}};
    for (const auto& [logical, soft] : buttons) {
        frames(frame);
        ASSERT_NE(frame.button(soft)->getFrame(), 2.0f);
        title.flashGameFrameButton(logical);
        frames(frame);
        EXPECT_EQ(frame.button(soft)->getFrame(), 2.0f) << "button " << logical;
    }
}

} // namespace zephyr_test
