// Nocturne's cues reaching a real sound player: a bank of the title's cue names on a recording output, the title selected.
#pragma once

#include "../../../media/tests/SoundFixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "media/GameSound.h"

namespace nocturne_test {

class NocturneSoundTest : public soundtest::SoundTest {
protected:
    static constexpr std::uint32_t kNocturne = 1; // the sound functions' title index

    void SetUp() override
    {
        SoundTest::SetUp();
        const app::SoundCueTable& table = app::titleCueTable(kNocturne);
        names_.assign(table.names, table.names + table.count);
        // Nothing here listens: a cue is a blip, only the music lasts (5 s) so that its stop can be told from its end.
        ASSERT_TRUE(soundbank::writeTitleSet(dir_, "NCT", names_, [](std::size_t, const std::string& name) {
            const bool music = name.size() >= 3 && name.compare(name.size() - 3, 3, "bgm") == 0;
            return soundbank::tone(music ? 240000 : 64, 1000);
        }));
        startGame(64, "NCT");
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
        std::uint32_t selectedGame() const override { return kNocturne; }
        std::uint32_t soundVolume() const override { return 50; }
        std::uint32_t currentScreen() const override { return 0; }
    } context_;
    std::vector<std::string> names_;
};

} // namespace nocturne_test
