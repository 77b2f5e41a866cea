// Fuzz target: the animation container, the database loader and sampling of whatever loads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "basalt/Platform.h"
#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/JadeSystem.h"
#include "objects/ObjectSystem.h"

namespace {
// Feeds arbitrary bytes to the database loader and samples each node, material and UV element of a
// database that loads. Setup runs once per process and installs a silent report hook, so rejected
// inputs print nothing through it.
int quiet(unsigned, const char*) { return 0; }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    obsidian::initialize(0);
    ore::Platform::setReportHook(quiet);
    jade::ensureClasses();
    jade::jadeSystem::create(4, 10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so any read past the input is caught.
    std::vector<std::uint8_t> file(data, data + size);
    jade::AnimDatabase* db = jade::createAnimDatabase(file.data(), file.size(), 0);
    // A rejected input is a normal outcome, not a failure.
    if (db == nullptr)
        return 0;
    // Before the start, on it, between two frames, at a later fraction and far past a usual
    // length.
    const float frames[] = {-3.0f, 0.0f, 0.5f, 7.25f, 1e6f};
    // Either bridge may be null, so each is tested before use.
    if (const jade::AnimationBridge* b = db->_nodeBridge)
        for (std::uint32_t n = 0; n < b->getTransformAnimNumber(); ++n)
            for (float f : frames) {
                (void)b->getNodeMatrix(n, f);
                (void)b->getRotation(n, f, true);
            }
    if (const jade::ModelAnimationBridge* m = db->_materialBridge) {
        for (std::uint32_t i = 0; i < m->getMaterialCount(); ++i)
            for (float f : frames) {
                (void)m->getOpacity(i, f);
                (void)m->getDiffuse(i, f);
                (void)m->getEmissive(i, f);
            }
        for (std::uint32_t i = 0; i < m->getUVCount(); ++i)
            for (float f : frames)
                (void)m->getUVOffset(i, f);
    }
    // Released on each run, because one process handles many inputs.
    db->release();
    return 0;
}
