// Fuzz target: the touch controller's replies and coordinate reports, read by its driver through a port
// that hands out the input in the pieces the driver asks for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/PfTouch.h"

namespace {

// The bytes the port has still to deliver; one input at a time.
struct Feed {
    const std::uint8_t* data = nullptr;
    std::size_t left = 0;
};

Feed& feed()
{
    static Feed f;
    return f;
}

std::int32_t portClose(void*) { return 0; }
std::int32_t portUpdate(void*, std::int32_t result[2])
{
    result[0] = result[1] = PFC_DONE;
    return 0;
}
std::int32_t portRecv(void*, void* buffer, std::uint32_t size, std::uint32_t* count, std::int32_t* outcome)
{
    Feed& f = feed();
    // The first byte left says how much of the request this read delivers.
    std::size_t n = 0;
    if (f.left > 0) {
        n = std::min<std::size_t>({size, f.left - 1, std::size_t(1 + f.data[0] % 32)});
        std::memcpy(buffer, f.data + 1, n);
        f.data += n + 1;
        f.left -= n + 1;
    }
    *count = std::uint32_t(n);
    if (outcome != nullptr)
        *outcome = n != 0 ? PFC_DONE : PFC_TIMEOUT;
    return 0;
}
std::int32_t portSend(void*, const void*, std::uint32_t size, std::uint32_t* count, std::int32_t* outcome)
{
    *count = size;
    if (outcome != nullptr)
        *outcome = PFC_DONE;
    return 0;
}
std::int32_t portReady(void*) { return 1; }
std::int32_t portLineStatus(void*, PfcLineStatus* status)
{
    status->errors = 0;
    status->inQueue = std::uint32_t(std::min<std::size_t>(feed().left, 4096));
    status->outQueue = 0;
    return 0;
}
std::int32_t portChange(void*, const PfcPortConfig*) { return 0; }

std::int32_t portOpen(void* handle, const PfcPortConfig*)
{
    const PfcDriverTable table = {portClose, portUpdate, portRecv, portSend, portReady, portReady,
                                  portLineStatus, portChange, nullptr};
    std::memcpy(handle, &table, sizeof table);
    return 0;
}

struct alignas(16) Block {
    unsigned char bytes[PFPTW_CONTEXT_SIZE];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    feed() = {data + 1, size - 1};
    auto block = std::make_unique<Block>();
    std::memset(block.get(), 0, sizeof(Block));
    void* ctx = block->bytes;
    PfcPortConfig config{};
    config.size = PFC_PORT_CONFIG_SIZE;
    config.recvTimeout = config.sendTimeout = 1;
    config.baudRate = 13;
    config.dataBits = 3;
    config.portName = "fuzz";
    if (pfptwInit(ctx, pfptExii7720scInit, portOpen, &config) != 0)
        return 0;
    // The first byte: the setup's replies, or coordinate reports.
    PfptwCoord* raw = nullptr;
    if (data[0] & 1)
        pfptwSetup(ctx);
    else
        pfptwGetCoord(ctx, &raw);
    for (int i = 0; i < 256 && feed().left > 0; ++i) {
        std::int32_t state = -1;
        pfptwUpdate(ctx, &state);
        if (state == PFPT_STATE_IDLE || state == PFPT_STATE_TIMEOUT || state == PFPT_STATE_FAILED)
            break;
    }
    std::uint32_t count = 0;
    pfptwGetCoordCount(ctx, &count);
    if (count > PFPTW_COORD_CAPACITY)
        __builtin_trap();
    pfptwExit(ctx);
    return 0;
}
