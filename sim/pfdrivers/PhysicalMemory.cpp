// The physical-memory reader model: exclusive opens and reads of a sparse address space.
#include "pfdrivers/PhysicalMemory.h"

#include <cstring>
#include <mutex>

#include "win32/DeviceIo.h"

namespace pfsim {

namespace {
constexpr DWORD kIoctlRead = 0x9C406104u;
}

struct PhysicalMemory::Impl final : win32::Device {
    win32::FileObject* open(const win32::OpenRequest& request) override;

    void read(std::uint64_t address, std::uint8_t* out, std::uint32_t length)
    {
        std::memset(out, 0, length);
        for (const auto& [base, bytes] : regions) {
            const std::uint64_t end = base + bytes.size();
            const std::uint64_t from = std::max(base, address);
            const std::uint64_t to = std::min(end, address + length);
            if (from < to)
                std::memcpy(out + (from - address), bytes.data() + (from - base), to - from);
        }
    }

    std::mutex lock;
    std::map<std::uint64_t, std::vector<std::uint8_t>> regions;
    bool open_ = false;
    unsigned openCount = 0;
};

namespace {

class MemoryFile final : public win32::FileObject {
public:
    explicit MemoryFile(PhysicalMemory::Impl& dev) : _dev(dev) {}
    ~MemoryFile() override
    {
        std::lock_guard<std::mutex> guard(_dev.lock);
        _dev.open_ = false;
    }

    BOOL control(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                 OVERLAPPED*) override
    {
        if (code != kIoctlRead) {
            SetLastError(ERROR_INVALID_FUNCTION);
            return FALSE;
        }
        if (in == nullptr || inSize != 16 || out == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::uint64_t address;
        std::uint32_t width;
        std::uint32_t length;
        std::memcpy(&address, in, 8);
        std::memcpy(&width, static_cast<const std::uint8_t*>(in) + 8, 4);
        std::memcpy(&length, static_cast<const std::uint8_t*>(in) + 12, 4);
        if (width != 1 || length > outSize || address + length > 0x100000000ULL) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::lock_guard<std::mutex> guard(_dev.lock);
        _dev.read(address, static_cast<std::uint8_t*>(out), length);
        *returned = length;
        return TRUE;
    }

private:
    PhysicalMemory::Impl& _dev;
};

} // namespace

win32::FileObject* PhysicalMemory::Impl::open(const win32::OpenRequest&)
{
    std::lock_guard<std::mutex> guard(lock);
    if (open_) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    open_ = true;
    ++openCount;
    return new MemoryFile(*this);
}

PhysicalMemory::PhysicalMemory() : _impl(std::make_unique<Impl>()) {}
PhysicalMemory::~PhysicalMemory() { detach(); }

void PhysicalMemory::attach() { win32::attachDevice("plover", _impl.get()); }
void PhysicalMemory::detach() { win32::detachDevice("plover"); }

void PhysicalMemory::map(std::uint64_t address, std::vector<std::uint8_t> bytes)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->regions[address] = std::move(bytes);
}

void PhysicalMemory::clear()
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->regions.clear();
}

unsigned PhysicalMemory::opens() const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->openCount;
}

void PhysicalMemory::loadSmbiosDump(const std::vector<std::uint8_t>& dump)
{
    if (dump.size() < 32)
        return;
    std::vector<std::uint8_t> entry(dump.begin(), dump.begin() + 31);
    const std::uint32_t tableAt = std::uint32_t(entry[24] | entry[25] << 8 | entry[26] << 16 | entry[27] << 24);
    std::vector<std::uint8_t> table(dump.begin() + tableAt, dump.end());
    for (int i = 0; i < 4; ++i)
        entry[24 + i] = std::uint8_t(kTableAddress >> (8 * i));
    auto fix = [&](std::size_t from, std::size_t count, std::size_t at) {
        entry[at] = 0;
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum = std::uint8_t(sum + entry[from + i]);
        entry[at] = std::uint8_t(0x100 - sum);
    };
    fix(16, 15, 21);
    fix(0, 31, 4);
    clear();
    map(kEntryPointAddress, std::move(entry));
    map(kTableAddress, std::move(table));
}

} // namespace pfsim
