// Nocturne's cues reaching a real sound player: a bank of the title's cue names on a recording output, the title selected.
#pragma once

#include "../../../media/tests/TitleSoundFixture.h"

namespace nocturne_test {

class NocturneSoundTest : public soundtest::TitleSoundTest {
protected:
    static constexpr std::uint32_t kNocturne = 1; // the sound functions' title index

    NocturneSoundTest() : TitleSoundTest(kNocturne, "NCT", isMusic) {}

private:
    static bool isMusic(const std::string& name)
    {
        return name.size() >= 3 && name.compare(name.size() - 3, 3, "bgm") == 0;
    }
};

} // namespace nocturne_test
