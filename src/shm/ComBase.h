// Channel scheme over one shared block: a server, N clients, channel blocks and areas.
#pragma once

#include "com/RefBase.h"

#include <cstdint>
#include <vector>

namespace mb {
class Shm;
}

namespace mb::shm {

// ShmChannelBlock: 128 bytes, little-endian, one per side and client.
struct ChannelBlock {
    static constexpr uint32_t Size = 128;
    static constexpr uint32_t WriteBusy = 0;  // u8
    static constexpr uint32_t WriteId = 4;  // u16; 0 never follows a publish
    static constexpr uint32_t RequestCounter = 8;  // u8[20]
    static constexpr uint32_t AcknowledgeCounter = 28;  // u8[20]
    static constexpr uint32_t Value = 48;  // u32[20]
};

constexpr uint32_t CommandChannelMax = 20;

class ComBase : public RefBase {
public:
    struct Setting {
        uint32_t key = 0;
        uint32_t serverDataSize = 0;
        std::vector<uint32_t> clientDataSizeList;  // its length is the client count
    };

    // Addresses of one side's parts, laid out the same over the shared block
    // and over the private image.
    struct View {
        struct ClientPart {
            uint8_t* serverBlock;
            uint8_t* clientBlock;
            uint8_t* clientArea;
            uint32_t clientAreaSize;
        };
        std::vector<ClientPart> clients;
        uint8_t* serverArea = nullptr;
        uint32_t serverAreaSize = 0;
    };

    explicit ComBase(const Setting& setting);
    ~ComBase() override;

    // 256 * N + server area + client areas.
    static uint32_t blockSize(const Setting& setting);

    uint32_t getSize() const { return m_size; }
    uint32_t getClientNum() const { return m_clientNum; }
    uint8_t* getSharedAddress() const { return m_shared; }
    const View& sharedView() const { return m_sharedView; }
    const View& privateView() const { return m_privateView; }

protected:
    // Cross-process access to the shared block. Writers raise writeBusy,
    // copy, change writeId and clear writeBusy (release); readers check
    // writeBusy (acquire), copy, and check writeBusy and writeId again.
    static void setBusy(uint8_t* sharedBlock, uint8_t* privateBlock, bool on);
    static void advanceWriteId(uint8_t* privateBlock);
    static void copyOut(uint8_t* shared, const uint8_t* image, uint32_t size);
    // Consistent read of another side's block and area into the image.
    static bool readConsistent(const uint8_t* sharedBlock, uint8_t* privateBlock,
                               const uint8_t* sharedArea, uint8_t* privateArea, uint32_t areaSize);

    RefPtr<Shm> m_shm;
    uint8_t* m_shared = nullptr;
    std::vector<uint32_t> m_image;  // word-aligned private copy of the whole block
    uint32_t m_size = 0;
    uint32_t m_clientNum = 0;
    View m_sharedView;
    View m_privateView;
};

}  // namespace mb::shm
