// anim2d_recordhash [SCENE.mcn ...]: one hash per scene of every draw record and cast state its banks play through.
// A change to the player's evaluation that keeps every drawn vertex and colour prints the same lines. The benchmark's
// own scene is always hashed first; each scene file takes the one .mcr of the "exp_data" folder above its "Root",
// else the .mcr beside it (no table: an empty one). Prints "<hash> <file>" per scene.
#include "BenchScene.h"

#include "anim2d/AnimBank.h"
#include "anim2d/RecordPlayer.h"
#include "objects/ObjectSystem.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using obsidian::s32;

// A running 64-bit hash in which each byte depends on those before it, so the order and number of
// add calls are part of the result. Reordering the fields in hashPlayer changes every printed line
// even when the player behaves the same.
struct Hash {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a

    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the object's raw bytes, so T should hold no pointers and no padding, whose bytes can
    // differ between runs. A float counts by its bits: 0.0 and -0.0 hash differently.
    template <typename T>
    void add(const T& v)
    {
        bytes(&v, sizeof v);
    }
};

// Adds one evaluated moment of the player, so it belongs after an update. The draw records show
// what would be drawn; the cast states also catch differences that reach no record.
void hashPlayer(Hash& h, const zirconMica::RecordPlayer& p)
{
    h.add(p.getFrame());
    h.add(p.getState());
    for (s32 i = 0; i < p.getDrawRecordCount(); ++i) {
        const zirconMica::CastDrawRecord& r = p.getDrawRecords()[i];
        h.add(r.valid);
        h.add(r.visible);
        // Only the presence of a face is hashed, since its address can change from run to run.
        h.add(r.face != nullptr);
        h.add(r.corners);
        h.add(r.material.value);
        for (const mica::Color& c : r.cornerColors)
            h.add(c.value);
        h.add(r.cropSheet);
        h.add(r.u0);
        h.add(r.v0);
        h.add(r.u1);
        h.add(r.v1);
        h.add(r.attributes);
        h.add(r.familyIndex);
        h.add(r.castIndex);
    }
    for (s32 i = 0; i < p.getCastCount(); ++i) {
        const zirconMica::CastState& s = p.getCastStates()[i];
        // The array reaches add by reference without decaying to a pointer, so all seven floats
        // are hashed, not an address.
        const float floats[] = {s.transX, s.transY, s.originX, s.originY, s.scaleX, s.scaleY, s.rotate};
        h.add(floats);
        h.add(s.material.value);
        for (const mica::Color& c : s.vertexColor)
            h.add(c.value);
        h.add(s.pattern);
        h.add(s.texIndex);
        h.add(s.cropRect);
        h.add(s.user);
    }
}

// Every bank played from frame 0 at three speeds (whole, fractional and
// backwards frames), looping, plus jumps back and forced updates.
std::uint64_t hashScene(mica::Scene* scene, mica::TexCrops* crops)
{
    Hash h;
    zirconMica::RecordPlayer p;
    int model = 0;
    // A scene the player cannot set up gives 0, which main prints as sixteen zeros.
    if (!p.setup(scene, crops, &model))
        return 0;
    for (s32 bank = 0; bank < scene->getAnimBankCount(); ++bank) {
        const s32 end = scene->getAnimBank(bank)->getEndFrame();
        // An end frame of 100 gives 205 updates; from 348 on the cap of 700 holds, which bounds
        // the time spent on long banks.
        const int steps = end * 2 + 5 < 700 ? end * 2 + 5 : 700;
        for (const float speed : {1.0f, 0.37f, -1.0f}) {
            p.setAnimBank(bank);
            // The backwards run starts half a frame before the end, at 99.5 for an end frame of
            // 100.
            p.setFrame(speed < 0.0f ? float(end) - 0.5f : 0.0f);
            p.setSpeed(speed);
            p.setLoop(true);
            p.play();
            for (int i = 0; i < steps; ++i) {
                // The second argument is true at steps 13, 110, 207 and so on. A bank with an end
                // frame of 4 or less has at most 13 steps and never gets there.
                p.update(1.0f, i % 97 == 13);
                hashPlayer(h, p);
                // Once per run, halfway through, the frame is halved and evaluated with no time
                // passing. That moment is hashed as well, so 205 steps add 206 samples.
                if (i == steps / 2) {
                    p.setFrame(p.getFrame() * 0.5f);
                    p.update(0.0f, false);
                    hashPlayer(h, p);
                }
            }
        }
    }
    return h.h;
}

// A file that cannot be opened comes back as an empty vector; the caller learns of it only when
// createFromMemory returns null.
std::vector<obsidian::u8> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<obsidian::u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path cropsFor(const fs::path& scene)
{
    std::vector<fs::path> folders = {scene.parent_path()};
    // The folder above goes in front, so its table wins over one beside the scene.
    if (scene.parent_path().filename() == "Root")
        folders.insert(folders.begin(), scene.parent_path().parent_path());
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the search moves on. Directory order is unspecified, so a folder should hold
    // only one .mcr for the choice to be repeatable.
    std::error_code ec;
    for (const fs::path& folder : folders)
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".mcr")
                return e.path();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    obsidian::initialize(0);
    int failed = 0;
    {
        // The inner block destroys the data before terminate runs.
        const anim2d_bench::SceneData d = anim2d_bench::buildData();
        mica::Scene* scene = mica::Scene::createFromMemory(d.scene.data(), obsidian::u32(d.scene.size()));
        mica::TexCrops* crops = mica::TexCrops::createFromMemory(d.crops.data(), obsidian::u32(d.crops.size()));
        std::printf("%016" PRIx64 " (bench scene)\n", hashScene(scene, crops));
        scene->release();
        crops->release();
        const std::vector<obsidian::u8> empty = d.crops;
        for (int a = 1; a < argc; ++a) {
            // The byte buffers live until the end of the iteration, past the release of the
            // objects made from them.
            const std::vector<obsidian::u8> sceneBytes = readFile(argv[a]);
            const fs::path cropPath = cropsFor(argv[a]);
            const std::vector<obsidian::u8> cropBytes = cropPath.empty() ? empty : readFile(cropPath);
            scene = mica::Scene::createFromMemory(sceneBytes.data(), obsidian::u32(sceneBytes.size()));
            crops = mica::TexCrops::createFromMemory(cropBytes.data(), obsidian::u32(cropBytes.size()));
            // One unreadable file does not stop the rest; it only makes the exit code 1. Either
            // object may still exist, hence the separate releases below.
            if (scene == nullptr || crops == nullptr) {
                std::printf("unreadable %s\n", argv[a]);
                ++failed;
            } else {
                std::printf("%016" PRIx64 " %s\n", hashScene(scene, crops), argv[a]);
            }
            if (scene != nullptr)
                scene->release();
            if (crops != nullptr)
                crops->release();
        }
    }
    obsidian::terminate();
    return failed == 0 ? 0 : 1;
}
