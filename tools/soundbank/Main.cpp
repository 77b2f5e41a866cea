// soundbank: writes the stand-in sound files of every title under a folder ("./Data/sound" by default).
#include "SoundBankWriter.h"

#include "media/GameSound.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "./Data/sound";
    int failures = 0;
    for (std::uint32_t title = 0; title < app::kSoundTitleCount; ++title) {
        const app::TitleSoundFiles& files = app::TitleSoundFileTable[title];
        // "./Data/sound/ZPR/ZEPHYR.xsb" -> folder "ZPR", base "ZEPHYR".
        std::string bank = files.soundBank;
        std::string relative = bank.substr(bank.find("sound/") + 6);
        std::string folder = root + "/" + relative.substr(0, relative.find('/'));
        std::string base = relative.substr(relative.find('/') + 1);
        base = base.substr(0, base.rfind('.'));
        ::mkdir(root.c_str(), 0755);
        ::mkdir(folder.c_str(), 0755);
        const app::SoundCueTable& cues = app::titleCueTable(title);
        std::vector<std::string> names(cues.names, cues.names + cues.count);
        if (!soundbank::writeTitleSet(folder, base, names)) {
            std::fprintf(stderr, "soundbank: cannot write %s/%s.*\n", folder.c_str(), base.c_str());
            ++failures;
        } else {
            std::printf("%s/%s: %u cue ids\n", folder.c_str(), base.c_str(), unsigned(cues.count));
        }
    }
    return failures ? 1 : 0;
}
