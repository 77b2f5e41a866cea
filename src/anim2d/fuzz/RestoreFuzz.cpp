// Fuzz target: scene and crop-table restore of arbitrary bytes, then a player over whatever loaded, every frame path and query.
#include "anim2d/RecordPlayer.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "objects/Crc32.h"
#include "objects/ObjectSystem.h"
#include "objects/StreamWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Feeds arbitrary bytes to both loaders and plays whatever they accept. The initializer sets up
// the object system once and builds one small valid scene and one small valid crop table. Each
// input is then tried as a scene and as a crop table, with the built counterpart completing the
// pair, and play drives a RecordPlayer over it. This hook swallows reports, as refused inputs
// would otherwise flood the output.
int quiet(unsigned, const char*) { return 0; }

struct Fixed {
    std::vector<obsidian::u8> crops; // a small crop table for the scenes found
    std::vector<obsidian::u8> scene; // a small scene for the crop tables found
};
Fixed* g_fixed = nullptr; // made once by the initializer

// Borrows both records; the player is destroyed on return, before the caller releases them.
void play(mica::Scene* scene, mica::TexCrops* crops)
{
    zirconMica::RecordPlayer player;
    int model = 0;
    if (!player.setup(scene, crops, &model))
        return;
    player.setLoop(true);
    player.play();
    // At most four banks are played, which bounds the time one input can take.
    for (int bank = 0; bank < scene->getAnimBankCount() && bank < 4; ++bank) {
        player.setAnimBank(bank);
        // Frames before the start, at it, between whole frames and far beyond any usual length.
        for (float frame : {-3.0f, 0.0f, 0.5f, 7.25f, 59.9f, 300.0f, 1e9f}) {
            player.setFrame(frame);
            player.update(1.0f, false);
            player.update(2.5f, true);
        }
    }
    player.setSpeed(-1.5f);
    player.update(1.0f, true);
    // Deliberately runs past the valid range: one family too many, and cast indices from -1 to 4
    // whatever the family holds.
    for (obsidian::s32 f = 0; f <= scene->getFamilyCount(); ++f)
        for (obsidian::s32 c = -1; c <= 4; ++c) {
            float m[12];
            player.getCastMatrix(m, f, c, 0, 3.0f);
            player.getCastColor(f, c, 0, 3.0f);
            player.setCastPattern(f, c, c);
            player.castDrawRecord(f, c);
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Checksum checking stays on, which is why each input has its checksum filled in before
    // loading.
    obsidian::initialize(obsidian::kInitCheckCrc | obsidian::kInitCheckLibraries);
    ore::Platform::setReportHook(quiet);
    mica::ensureClasses();
    g_fixed = new Fixed;
    {
        // The writer lives in its own block; only the bytes copied into g_fixed are kept.
        obsidian::StreamWriter w;
        auto* table = w.create<mica::TexCrops>();
        auto* list = w.create<mica::CropList>();
        list->_id = 0;
        list->_data.resize(2);
        list->_data[1] = {1, 0.5f, 0.5f, 1.0f, 1.0f};
        table->_crops.resize(1);
        table->_crops.set(0, list);
        g_fixed->crops = w.bytes();
    }
    {
        obsidian::StreamWriter w;
        auto* scene = w.create<mica::Scene>();
        auto* family = w.create<mica::Family>();
        auto* face = w.create<mica::Face>();
        auto* cast = w.create<mica::Cast>();
        auto* bank = w.create<mica::AnimBank>();
        auto* motion = w.create<mica::Motion>();
        face->_casttype = mica::CastType::CAST_IMAGE;
        face->_active = true;
        face->_pat.resize(2);
        // The family has this one cast, so its links name no other.
        cast->_parent = -1;
        cast->_child = -1;
        cast->_next = -1;
        // Key 0 keeps its defaults and only key 1 is filled in, giving the pattern track two keys.
        motion->_pattern.setKeyCount(2);
        motion->_pattern.key(1) = {1, mica::CompType::COMP_LINEAR, 10, 0.0f, 0.0f};
        scene->_family.resize(1);
        scene->_family.set(0, family);
        family->_face.resize(1);
        family->_face.set(0, face);
        family->_cast.resize(1);
        family->_cast.set(0, cast);
        scene->_animbank.resize(1);
        scene->_animbank.set(0, bank);
        bank->_motion.resize(1);
        bank->_motion.set(0, motion);
        g_fixed->scene = w.bytes();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy with the checksum of the announced payload filled
    // in, so the records' own restore is reached.
    std::vector<std::uint8_t> copy(data, data + size);
    // The size test comes first, so neither the first byte nor the 16 header bytes are read from a
    // shorter input.
    if (size >= 16 && copy[0] == 'O') {
        // Little-endian: bytes 0x10, 0x01, 0, 0 give 272. The top byte is widened to unsigned
        // before its shift, which could otherwise reach the sign bit of an int.
        const std::uint32_t length =
            std::uint32_t(copy[8]) | copy[9] << 8 | copy[10] << 16 | std::uint32_t(copy[11]) << 24;
        // size is at least 16 here, so the subtraction cannot wrap. A length beyond the data
        // leaves the checksum untouched, and the loaders get the bytes as they came.
        if (length <= size - 16) {
            // Covers only the announced payload after the header; the result goes into bytes 12 to
            // 15, low byte first.
            const std::uint32_t crc = obsidian::crc32Bzip2(copy.data() + 16, length);
            for (int i = 0; i < 4; ++i)
                copy[12 + i] = std::uint8_t(crc >> (8 * i));
        }
    }
    const auto n = obsidian::u32(copy.size());
    if (mica::Scene* scene = mica::Scene::createFromMemory(copy.data(), n)) {
        if (mica::TexCrops* crops = mica::TexCrops::createFromMemory(g_fixed->crops.data(), obsidian::u32(g_fixed->crops.size()))) {
            play(scene, crops);
            crops->release();
        }
        scene->release();
    }
    // The same bytes are restored afresh as a crop table, whatever the scene attempt gave.
    if (mica::TexCrops* crops = mica::TexCrops::createFromMemory(copy.data(), n)) {
        if (mica::Scene* scene = mica::Scene::createFromMemory(g_fixed->scene.data(), obsidian::u32(g_fixed->scene.size()))) {
            play(scene, crops);
            scene->release();
        }
        crops->release();
    }
    return 0;
}
