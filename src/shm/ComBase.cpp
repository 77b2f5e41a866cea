// The shared block's layout and the torn-read-safe copy between block and private image.
#include "shm/ComBase.h"

#include "com/Assert.h"
#include "com/Endian.h"
#include "shm/Shm.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace mb::shm {

// The block is copied as 32-bit words; every field is little-endian in both copies.
static_assert(std::endian::native == std::endian::little);

namespace {

// Treats four bytes of the block as one atomic word, so a load or store is never split and access
// from two processes stays defined. p must lie on a 4-byte boundary. The const is cast away
// because atomic_ref needs a mutable object even for a load.
std::atomic_ref<uint32_t> word(const uint8_t* p)
{
    return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(p)));
}

// Lays the same offsets over any base, so shared and private parts correspond. For one client and
// a server area of 7220 bytes, the blocks lie at 0 and 128, the server area at 256 and the client
// area at 256 + 7220 = 7476.
ComBase::View makeView(uint8_t* base, const ComBase::Setting& s)
{
    ComBase::View v;
    const uint32_t n = static_cast<uint32_t>(s.clientDataSizeList.size());
    v.serverArea = base + 256 * n;
    v.serverAreaSize = s.serverDataSize;
    uint8_t* area = v.serverArea + s.serverDataSize;
    for (uint32_t c = 0; c < n; ++c) {
        v.clients.push_back({base + ChannelBlock::Size * c, base + ChannelBlock::Size * (n + c), area,
                             s.clientDataSizeList[c]});
        area += s.clientDataSizeList[c];
    }
    return v;
}

}  // namespace

uint32_t ComBase::blockSize(const Setting& setting)
{
    uint32_t size = 256 * static_cast<uint32_t>(setting.clientDataSizeList.size()) + setting.serverDataSize;
    for (uint32_t s : setting.clientDataSizeList)
        size += s;
    return size;
}

ComBase::ComBase(const Setting& setting) : m_shm(new Shm)
{
    m_clientNum = static_cast<uint32_t>(setting.clientDataSizeList.size());
    const uint32_t _clientNum = m_clientNum;
    MB_ASSERT(_clientNum >= 1);
    // Areas are copied word by word: keep every part on a 4-byte boundary.
    MB_ASSERT(setting.serverDataSize % 4 == 0);
    for (uint32_t s : setting.clientDataSizeList)
        MB_ASSERT(s % 4 == 0);
    m_size = blockSize(setting);
    m_shm->open(setting.key, m_size);
    m_shared = static_cast<uint8_t*>(m_shm->getAddress());
    // The image must never be resized after this: the private view keeps raw pointers into it.
    m_image.assign(m_size / 4, 0);
    uint8_t* image = reinterpret_cast<uint8_t*>(m_image.data());
    // The image starts from what the block already holds, so a side that joins late carries on
    // from the existing counters and write id.
    for (uint32_t i = 0; i < m_size; i += 4)
        storeLe32(image + i, word(m_shared + i).load(std::memory_order_relaxed));
    m_sharedView = makeView(m_shared, setting);
    m_privateView = makeView(image, setting);
}

ComBase::~ComBase()
{
    m_shm->close();
}

void ComBase::setBusy(uint8_t* sharedBlock, uint8_t* privateBlock, bool on)
{
    // The mark is the low byte of the first word, so it is set in the image and then goes out in
    // one whole-word store.
    privateBlock[ChannelBlock::WriteBusy] = on ? 1 : 0;
    const uint32_t first = loadLe32(privateBlock);
    if (on) {
        word(sharedBlock).store(first, std::memory_order_relaxed);
        // Nothing written after this may be seen before the busy mark.
        std::atomic_thread_fence(std::memory_order_release);
    } else {
        // The release store keeps everything copied under the mark ahead of its clearing.
        word(sharedBlock).store(first, std::memory_order_release);
    }
}

void ComBase::advanceWriteId(uint8_t* privateBlock)
{
    // The cast wraps 65535 + 1 to 0, which the next step turns into 1.
    uint16_t id = static_cast<uint16_t>(loadLe16(privateBlock + ChannelBlock::WriteId) + 1);
    if (id == 0)
        id = 1;
    storeLe16(privateBlock + ChannelBlock::WriteId, id);
}

void ComBase::copyOut(uint8_t* shared, const uint8_t* image, uint32_t size)
{
    for (uint32_t i = 0; i < size; i += 4)
        word(shared + i).store(loadLe32(image + i), std::memory_order_relaxed);
}

// On false the private copy may be untouched or partly overwritten, so the caller must not use it
// as one state.
bool ComBase::readConsistent(const uint8_t* sharedBlock, uint8_t* privateBlock, const uint8_t* sharedArea,
                             uint8_t* privateArea, uint32_t areaSize)
{
    const uint32_t first = word(sharedBlock).load(std::memory_order_acquire);
    if ((first & 0xFF) != 0)
        return false;
    const uint32_t id = word(sharedBlock + ChannelBlock::WriteId).load(std::memory_order_relaxed) & 0xFFFF;
    for (uint32_t i = 0; i < areaSize; i += 4)
        storeLe32(privateArea + i, word(sharedArea + i).load(std::memory_order_relaxed));
    for (uint32_t i = 0; i < ChannelBlock::Size; i += 4)
        storeLe32(privateBlock + i, word(sharedBlock + i).load(std::memory_order_relaxed));
    // Keeps the relaxed loads of the copy ahead of the second look at the marks.
    std::atomic_thread_fence(std::memory_order_acquire);
    const uint32_t busyAfter = word(sharedBlock).load(std::memory_order_acquire);
    const uint32_t idAfter = word(sharedBlock + ChannelBlock::WriteId).load(std::memory_order_relaxed) & 0xFFFF;
    // The mark catches a publish still running. The id catches one that began and ended during the
    // copy: 5 before and 6 after gives false.
    return (busyAfter & 0xFF) == 0 && idAfter == id;
}

}  // namespace mb::shm
