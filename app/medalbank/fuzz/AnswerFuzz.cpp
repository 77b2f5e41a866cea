// Fuzz target: the relay's answer slot as the game reads it: the answer of a posted request and the
// user records of a GetUsrData answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include <unistd.h>

#include "com/Endian.h"
#include "com/MbPacket.h"
#include "medalbank/CmdPacket.h"
#include "medalbank/Usr.h"
#include "shm/MedalBankShm.h"
#include "shm/Shm.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The block is this process's own, apart from any game or relay on the machine.
    const std::string scope = "msfuzz" + std::to_string(::getpid()) + "_";
    ::setenv("MB_IPC_SCOPE", scope.c_str(), 1);
    std::atexit([] { mb::Shm::unlink(mb::shm::medalbank::makeSetting().key); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace mb;
    using namespace mb::com;
    namespace bank = mb::shm::medalbank;
    static mb::com::shm::Usr usr;
    // First byte: the command (an index into the table) and whether the slot's framing is set
    // to answer it; then the response slot.
    if (size < 1)
        return 0;
    const packet::CmdInfo& info = packet::kCmdTable[(data[0] & 0x7F) % std::size(packet::kCmdTable)];
    std::memset(usr.gameArea(), 0, bank::GameArea::Size);
    std::memset(usr.relayArea(), 0, bank::RelayArea::Size);
    CmdPacket link(usr);
    std::uint8_t request[packet::PacketCapacity] = {};
    if (!link.postRequest(info.cmdNo, request))
        return 0;
    std::uint8_t* slot = usr.relayArea() + bank::RelayArea::ResponseSlot;
    std::memcpy(slot, data + 1, std::min<std::size_t>(size - 1, bank::Slot::Size));
    if (data[0] & 0x80) {
        storeLe32(slot + bank::Slot::CmdNo, info.cmdNo);
        storeLe32(slot + bank::Slot::Answered, loadLe32(usr.requestSlot() + bank::Slot::Sequence));
        storeLe32(slot + bank::Slot::Extra, 0);
    }
    std::uint8_t answer[packet::PacketCapacity];
    const std::uint32_t result = link.pollResponse(info.cmdNo, answer);
    if (result > 3)
        std::abort();
    std::uint8_t record[packet::UsrRecordSize];
    for (std::uint32_t i = 0; i < 64 && link.getUsrRecord(i, record); ++i) {
    }
    return 0;
}
