// Fuzz target: script images from any bytes: the loader must refuse or accept without reading out of bounds,
// and an accepted image runs until it ends, fails or has had the steps to reach the machine's bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quill_VML/common/QlkChunkImage.h"
#include "quill_VML/common/QlkHeap.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/natives/WeaverCoreModule.h"
#include "quill_VML/weaver/QlkNativeModuleSet.h"
#include "quill_VML/weaver/WeaverImage.h"
#include "quill_VML/weaver/WeaverScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quill::QlkMallocHeap heap;
    quill::QlkServices& services = quill::QlkServices::instance();
    services.reset();
    services.defaultHeap = services.stringHeap = services.currentHeap = &heap;
    {
        std::vector<std::uint8_t> copy(data, data + size);
        quill::QlkChunkImage chunks(copy.data(), copy.size());
        for (std::size_t c = 0, n = 0; c != quill::QlkChunkImage::npos && n < 64; ++n)
            c = chunks.nextChunk(c, (n & 1) != 0);
        chunks.relocate(1);
        chunks.relocate(0);

        quill::WeaverImage image;
        if (image.load(data, size) == quill::WeaverLoadStatus::kOk) {
            quill::QlkNativeModuleSet natives;
            quill::WeaverCoreModule core;
            natives.add(core);
            quill::WeaverScript script(image, &natives);
            // Enough steps for a loop to reach the machine's bounds (65,536 blocks or local
            // frames), so that what lies past them is fuzzed too.
            for (int frame = 0; frame < 20 && script.state() >= 0 && !script.ended(); ++frame)
                script.runFrame(4096);
        }
    }
    services.reset();
    return 0;
}
