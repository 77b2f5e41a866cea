// A title's cues reaching a real sound player: a bank of the title's cue names on a recording output, the title selected.
#pragma once

#include "SoundFixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "media/GameSound.h"

namespace soundtest {

class TitleSoundTest : public SoundTest {
protected:
    // title: the sound functions' title index; base: the bank files' name; lasts: the cues (the music) that
    // last 5 s, so that a stop can be told from an end. Nothing here listens: every other cue is a blip.
    TitleSoundTest(std::uint32_t title, std::string base, bool (*lasts)(const std::string& name))
        : base_(std::move(base)), lasts_(lasts)
    {
        context_.title = title;
    }

    void SetUp() override
    {
        SoundTest::SetUp();
        const app::SoundCueTable& table = app::titleCueTable(context_.title);
        names_.assign(table.names, table.names + table.count);
        ASSERT_TRUE(soundbank::writeTitleSet(dir_, base_, names_, [this](std::size_t, const std::string& name) {
            return soundbank::tone(lasts_(name) ? 240000 : 64, 1000);
        }));
        startGame(64, base_);
        app::setGameSoundContext(&context_);
    }
    void TearDown() override
    {
        app::setGameSoundContext(nullptr);
        stopGame();
        SoundTest::TearDown();
    }

    // The cue names the player started, in order: the clock stands still, so no channel is freed and
    // the player takes the channels one after another.
    std::vector<std::string> startedCues() const
    {
        std::vector<std::string> distinct;
        for (const std::string& n : names_)
            if (std::find(distinct.begin(), distinct.end(), n) == distinct.end())
                distinct.push_back(n);
        std::vector<std::string> out;
        for (std::uint32_t i = 0; i < player_.channelCount() && player_.channel(i)->inUse; ++i)
            out.push_back(distinct.at(player_.channel(i)->cueIndex));
        return out;
    }
    bool isPlaying(std::uint32_t id) const { return player_.isPlayingByName(names_.at(id).c_str()); }
    // The cue names of logical sound ids, through the title's table.
    std::vector<std::string> cuesOf(std::initializer_list<std::uint32_t> ids) const
    {
        std::vector<std::string> out;
        for (std::uint32_t id : ids)
            out.push_back(names_.at(id));
        return out;
    }

private:
    struct Context : app::GameSoundContext {
        std::uint32_t selectedGame() const override { return title; }
        std::uint32_t soundVolume() const override { return 50; }
        std::uint32_t currentScreen() const override { return 0; }
        std::uint32_t title = 0;
    } context_;
    std::string base_;
    bool (*lasts_)(const std::string& name);
    std::vector<std::string> names_;
};

} // namespace soundtest
