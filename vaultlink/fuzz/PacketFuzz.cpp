// Fuzz target: the medal-bank server's answers as the relay takes them: header, body size from the
// record count, and the console dump of header and body.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "PacketDump.h"
#include "com/ConsoleBase.h"
#include "com/Endian.h"
#include "com/MbPacket.h"

namespace {

class Discard : public mb::PrintBase {
public:
    void print(const char* text) override { (void)std::strlen(text); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace mb;
    using namespace mb::com;
    using namespace mb::com::packet;
    // First byte: the command (an index into the table); then the request, then the answer.
    if (size < 1)
        return 0;
    const CmdInfo& info = kCmdTable[data[0] % std::size(kCmdTable)];
    ++data;
    --size;
    if (size < info.requestSize)
        return 0;
    std::vector<std::uint8_t> request(data, data + info.requestSize);
    storeLe32(request.data() + MbPacketHeader::CmdNo, info.cmdNo);
    data += info.requestSize;
    size -= info.requestSize;
    if (size < info.responseSize)
        return 0;
    // The relay's rule: the fixed part, then as many records as the answer's count says,
    // refused when they would not fit the slot.
    std::uint64_t received = info.responseSize;
    if (info.cmdNo == GetUsrData) {
        const std::uint64_t num = loadLe32(data + UsrDataNum);
        const bool vein = loadLe32(request.data() + UsrDataVeinDataFlg) != 0;
        received += num * (vein ? UsrRecordVeinSize : UsrRecordSize);
    }
    if (received > PacketCapacity || received > size)
        return 0;
    // Exactly what was received, so a dump that reads further is caught.
    const std::vector<std::uint8_t> answer(data, data + received);
    RefPtr<PrintBase> printer(new Discard);
    PacketDump dump(printer);
    dump.header(false, answer.data());
    (void)hasDataPhase(info.cmdNo, request.data());
    dump.request(request.data());
    dump.response(answer.data(), std::uint32_t(received), request.data());
    return 0;
}
