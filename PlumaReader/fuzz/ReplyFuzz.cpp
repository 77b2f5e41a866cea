// Fuzz target: reader replies cut out of arbitrary reads, decoded and handed to a unit driver's reply handlers.
#include <cstddef>
#include <cstdint>

#include "FrameAssembler.h"
#include "PlumaDebugLog.h"
#include "PlumaNFCRW.h"
#include "ReaderFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pluma::PlumaDebugLog::setFileName("/dev/null");
    pluma::PlumaKeySet keys;
    keys.issuers[0].present = true;
    pluma::cPlumaNFCRW driver(0, keys);
    pluma::FrameAssembler assembler(2);
    // The first byte chooses how the rest is cut into reads.
    const std::size_t chunk = size ? 1 + data[0] % 64 : 1;
    for (std::size_t pos = size ? 1 : 0; pos < size; pos += chunk) {
        const std::size_t n = pos + chunk <= size ? chunk : size - pos;
        assembler.feed(data + pos, n, [&](const std::uint8_t* raw, std::size_t count) {
            pluma::ReaderFrame::Reply reply;
            if (pluma::ReaderFrame::decodeReply(raw, count, reply))
                driver.onReply(reply.command, reply.status, reply.data.data(), reply.data.size());
        });
    }
    return 0;
}
