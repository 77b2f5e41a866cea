// Reply reassembly: a read that starts with the sync byte opens a frame, anything else continues one.
#include "FrameAssembler.h"

#include <cstring>

#include "PlumaDebugLog.h"
#include "ReaderFrame.h"

namespace pluma {

void FrameAssembler::reset()
{
    heldCount = 0;
    missingCount = 0;
    continuationCount = 0;
}

void FrameAssembler::logReceive(const char* tag, std::size_t expected, std::size_t received) const
{
    plumaLog("%s.RECEIVE DATA:EXSIZE:%d RECVSIZE:%d P:%d U:%d SQ:%d SZ:%d CMD:%02x\n", tag, int(expected),
             int(received), port, heldCount > 2 ? buffer[2] : 0, heldCount > 3 ? buffer[3] : 0,
             heldCount > 1 ? buffer[1] : 0, heldCount > 4 ? buffer[4] : 0);
}

void FrameAssembler::feed(const std::uint8_t* bytes, std::size_t count, const Dispatch& dispatch)
{
    if (count == 0)
        return;
    if (bytes[0] == ReaderFrame::kSync)
        startFrame(bytes, count, dispatch);
    else
        continueFrame(bytes, count, dispatch);
}

void FrameAssembler::startFrame(const std::uint8_t* bytes, std::size_t count, const Dispatch& dispatch)
{
    while (count > 0) {
        reset();
        const std::size_t take = count < sizeof buffer ? count : sizeof buffer;
        std::memcpy(buffer, bytes, take);
        heldCount = take;
        const std::size_t expected = count >= 2 ? ReaderFrame::rawLength(buffer, heldCount) : 3;
        logReceive("1", expected, count);
        if (expected > sizeof buffer) {
            reset(); // cannot be held: dropped
            return;
        }
        if (count < expected) {
            missingCount = expected - count;
            return;
        }
        dispatch(buffer, expected);
        if (count == expected) {
            reset();
            return;
        }
        plumaLog("1* WARNING: Data ReceiveSize(%d) larger than ExpectedSize(%d) \n", int(count), int(expected));
        plumaLog("RETRY DATA SIZE(%d)\n", int(count - expected));
        bytes += expected;
        count -= expected;
        reset();
        if (bytes[0] != ReaderFrame::kSync) {
            continueFrame(bytes, count, dispatch);
            return;
        }
    }
}

void FrameAssembler::continueFrame(const std::uint8_t* bytes, std::size_t count, const Dispatch& dispatch)
{
    ++continuationCount;
    if (heldCount == 0)
        plumaLog("RECEIVE ERROR :: INVALID RECEIVE\n\n");
    std::size_t room = sizeof buffer - heldCount;
    std::size_t take = count < room ? count : room;
    std::memcpy(buffer + heldCount, bytes, take);
    heldCount += take;
    const std::size_t expected = heldCount >= 2 ? ReaderFrame::rawLength(buffer, heldCount) : heldCount + 1;
    logReceive("N", expected, count);
    if (expected > sizeof buffer) {
        reset();
        return;
    }
    if (heldCount < expected) {
        missingCount = expected - heldCount;
        plumaLog("CONTINUE LEFT:%d\n", int(missingCount));
        plumaLog("%s", maskedFrameDump(buffer, heldCount, heldCount < 7 ? heldCount : 7).c_str());
        return;
    }
    // The frame is complete; bytes that arrived behind it start the next reply.
    const std::size_t extra = heldCount - expected;
    if (extra > 0)
        plumaLog("2* WARNING: Data ReceiveSize(%d) larger than ExpectedSize(%d)\n", int(count), int(count - extra));
    std::uint8_t rest[256];
    std::memcpy(rest, buffer + expected, extra);
    const std::size_t leftInRead = count - take;
    dispatch(buffer, expected);
    reset();
    if (extra > 0 && leftInRead == 0 && rest[0] == ReaderFrame::kSync)
        startFrame(rest, extra, dispatch);
}

} // namespace pluma
