// Fuzz target: spangle data images from any bytes, as a file set and split in two at the first byte's place:
// the data control must refuse or read them without leaving the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quill_VML/common/QlkHeap.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/spangle/QlkSglDataControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quill::QlkMallocHeap heap;
    quill::QlkServices& services = quill::QlkServices::instance();
    services.reset();
    services.defaultHeap = services.stringHeap = services.currentHeap = &heap;
    {
        std::vector<std::uint8_t> set(data, data + size);
        quill::QlkSglDataControl fromSet(set.data(), set.size());
        for (std::int32_t i = 0; i < fromSet.GetSpangleNum(); ++i)
            (void)fromSet.entry(i);
        std::size_t split = size ? (std::size_t(data[0]) * size) / 256 : 0;
        std::vector<std::uint8_t> first(data, data + split), second(data + split, data + size);
        quill::QlkSglDataControl pair(first.data(), first.size(), second.data(), second.size());
        for (std::int32_t i = 0; i < pair.GetSpangleNum(); ++i)
            if (const quill::SpangleData* e = pair.entry(i))
                for (const auto& g : e->groups)
                    (void)pair.resourceHandle(g, 0);
    }
    services.reset();
    return 0;
}
