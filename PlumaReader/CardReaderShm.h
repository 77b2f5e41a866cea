// The named memory "4096" shared with the game: a 472-byte block of little-endian fields, polled by both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace win32 {
struct NamedMapping;
}

namespace pluma {

class CardReaderShm {
public:
    static constexpr std::uint32_t kKey = 4096;
    static constexpr std::size_t kSize = 472;
    static constexpr std::size_t kReaderBlock = 40;
    static constexpr std::size_t kReaderBlockSize = 108;

    // Header offsets.
    enum Header : std::size_t {
        GameState = 0,     // u16, game
        ServiceStatus = 2, // u16, service: 0, 1, 2
        GameId = 4,        // 6 bytes
        MachineSerial = 10, // 12 bytes
        StoreId = 24,      // u32
        CheckStage = 36,   // u32: -1, 0 ask, 1 checking, 2 alive, 3 unreachable
    };
    // Reader-block offsets (from the reader block).
    enum Reader : std::size_t {
        Ready = 0, CancelRequest = 4, ReadOption = 8, Acknowledged = 12, RequestCount = 16, TestRead = 20,
        UsageLog = 24, FirmwareState = 28, FirmwareProgress = 32, Heartbeat = 36, ReadState = 40, DeviceType = 44,
        ErrorNumber = 48, AccountId = 52, ServerAnswer = 56, ResultReserved = 60, CardWord1 = 64, CardWord2 = 68,
        CardWord3 = 72, AccessCode = 76, FeliCaIds = 92,
    };
    static constexpr std::uint32_t kNoAccount = 0xFFFFFFFFu;

    CardReaderShm();
    ~CardReaderShm();
    CardReaderShm(const CardReaderShm&) = delete;
    CardReaderShm& operator=(const CardReaderShm&) = delete;

    // Creates the block (owner read and write only) or opens the one the game made;
    // prints the failure line and returns false when that fails.
    bool open();
    void close();
    bool isOpen() const { return view != nullptr; }
    // The system name of the block (MB_IPC_SCOPE in front, as the game names it).
    static std::string name();

    std::uint16_t header16(std::size_t offset) const;
    std::uint32_t header32(std::size_t offset) const;
    void setHeader16(std::size_t offset, std::uint16_t value);
    void setHeader32(std::size_t offset, std::uint32_t value);
    std::uint32_t reader32(std::size_t offset) const;
    void setReader32(std::size_t offset, std::uint32_t value);
    float readerFloat(std::size_t offset) const;
    void setReaderFloat(std::size_t offset, float value);
    void readBytes(std::size_t offset, void* out, std::size_t count) const;
    void writeBytes(std::size_t offset, const void* bytes, std::size_t count);

    // Service start: the reader block cleared, the check stage -1.
    void startService();

private:
    unsigned char* view = nullptr;
    std::unique_ptr<win32::NamedMapping> mapping;
};

} // namespace pluma
