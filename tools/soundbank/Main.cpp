// soundbank [ROOT] [--cues FILE] [--voice [--voice-cache DIR]]: writes the sound files of every title under ROOT ("./Data/sound" by
// default). Each title's bank holds its own cue table and the cue names of FILE (one a line, "#" starts a
// comment), which the cabinet plays by name on whichever title is loaded. --voice speaks each cue's name
// (espeak-ng) instead of a tone of its own pitch; with a cache folder each name is spoken only once, ever.
#include "SoundBankWriter.h"

#include "media/GameSound.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

bool readNames(const std::string& path, std::vector<std::string>& names)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        names.push_back(line);
    }
    return true;
}

// "SE_MB_OK" is read out as "s e m b ok": words a listener can match to the name.
std::string spokenForm(const std::string& name)
{
    std::string text;
    for (char c : name)
        text += c == '_' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

soundbank::Wave toneOf(std::size_t i)
{
    return soundbank::tone(14400, 6000, std::uint32_t(40 + 4 * (i % 40)));
}

bool plainName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

bool readFile(const std::string& path, soundbank::Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The speech program speaks at full scale; a title plays a few cues at once (a spin, its reel cue, a voice and
// a tune), which mixed at the default volume would clip. Spoken cues peak at a quarter of full scale, as the
// tones (6000) nearly do.
constexpr int kSpokenPeak = 8192;

void quieten(soundbank::Wave& w)
{
    int peak = 0;
    for (std::int16_t s : w.samples)
        peak = std::max(peak, std::abs(int(s)));
    if (peak <= kSpokenPeak)
        return;
    for (std::int16_t& s : w.samples)
        s = std::int16_t(int(s) * kSpokenPeak / peak);
}

// Every distinct name spoken once (or taken from the cache); the speech program runs a few copies at a time.
std::map<std::string, soundbank::Wave> speakAll(const std::vector<std::string>& names, const std::string& cache)
{
    std::vector<soundbank::Wave> waves(names.size());
    std::vector<std::size_t> toSpeak;
    for (std::size_t i = 0; i < names.size(); ++i) {
        soundbank::Bytes cached;
        if (cache.empty() || !plainName(names[i]) || !readFile(cache + "/" + names[i] + ".wav", cached) ||
            !soundbank::parseWav(cached, waves[i]))
            toSpeak.push_back(i);
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(1u, std::min(8u, std::thread::hardware_concurrency())); ++t)
        workers.emplace_back([&] {
            for (std::size_t k; (k = next++) < toSpeak.size();)
                waves[toSpeak[k]] = soundbank::speak(spokenForm(names[toSpeak[k]]));
        });
    for (std::thread& w : workers)
        w.join();
    std::map<std::string, soundbank::Wave> spoken;
    for (std::size_t i : toSpeak)
        if (!cache.empty() && plainName(names[i]) && !waves[i].samples.empty())
            soundbank::saveFile(cache + "/" + names[i] + ".wav", soundbank::writeWav(waves[i]));
    for (std::size_t i = 0; i < names.size(); ++i) {
        quieten(waves[i]);
        spoken[names[i]] = std::move(waves[i]);
    }
    return spoken;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root = "./Data/sound";
    std::vector<std::string> cabinetCues;
    bool voice = false;
    std::string cache;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cues" && i + 1 < argc) {
            if (!readNames(argv[++i], cabinetCues)) {
                std::fprintf(stderr, "soundbank: cannot read %s\n", argv[i]);
                return 1;
            }
        } else if (a == "--voice") {
            voice = true;
        } else if (a == "--voice-cache" && i + 1 < argc) {
            cache = argv[++i];
            ::mkdir(cache.c_str(), 0755);
        } else if (!a.empty() && a[0] != '-') {
            root = a;
        } else {
            std::fprintf(stderr, "usage: soundbank [ROOT] [--cues FILE] [--voice [--voice-cache DIR]]\n");
            return 2;
        }
    }
    std::vector<std::vector<std::string>> titleNames;
    std::set<std::string> all;
    for (std::uint32_t title = 0; title < app::kSoundTitleCount; ++title) {
        const app::SoundCueTable& cues = app::titleCueTable(title);
        std::vector<std::string> names(cues.names, cues.names + cues.count);
        names.insert(names.end(), cabinetCues.begin(), cabinetCues.end());
        all.insert(names.begin(), names.end());
        titleNames.push_back(std::move(names));
    }
    std::map<std::string, soundbank::Wave> spoken;
    if (voice)
        spoken = speakAll(std::vector<std::string>(all.begin(), all.end()), cache);
    std::size_t silent = 0;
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
        const std::vector<std::string>& names = titleNames[title];
        const bool written = soundbank::writeTitleSet(folder, base, names, [&](std::size_t i, const std::string& n) {
            auto found = spoken.find(n);
            if (found != spoken.end() && !found->second.samples.empty())
                return found->second;
            silent += voice;
            return toneOf(i);
        });
        if (!written) {
            std::fprintf(stderr, "soundbank: cannot write %s/%s.*\n", folder.c_str(), base.c_str());
            ++failures;
        } else {
            std::printf("%s/%s: %u cue ids, %zu cue names\n", folder.c_str(), base.c_str(),
                        unsigned(app::titleCueTable(title).count), std::set<std::string>(names.begin(), names.end()).size());
        }
    }
    if (silent)
        std::printf("soundbank: %zu cues got a tone (espeak-ng missing or failed)\n", silent);
    return failures ? 1 : 0;
}
