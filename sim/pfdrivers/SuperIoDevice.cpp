// The Super I/O driver model: chip identification and banked monitor registers.
#include "pfdrivers/SuperIoDevice.h"

#include <cstring>

#include "win32/DeviceIo.h"

namespace pfsim {

namespace {
constexpr DWORD kIoctlVersion = 0x9C406000u;
constexpr DWORD kIoctlConfigRead = 0x9C402004u;
constexpr DWORD kIoctlMonitorRead = 0x9C40200Cu;
constexpr DWORD kIoctlMonitorWrite = 0x9C40A010u;

struct Chip {
    bool present = false;
    std::uint16_t id = 0;
    std::uint8_t shared[2] = {0x01, 0x00}; // 0x40 (measuring), 0x4E (bank 0)
    std::uint8_t banks[8][256] = {};
};

bool isShared(unsigned reg) { return reg == 0x40 || reg == 0x4E; }
} // namespace

struct SuperIoDevice::Impl final : win32::Device {
    explicit Impl(SuperIoDevice& owner) : owner(owner) {}
    win32::FileObject* open(const win32::OpenRequest& request) override;

    std::uint8_t& at(unsigned chip, unsigned bank, unsigned reg)
    {
        Chip& c = chips[chip & 1];
        if (isShared(reg))
            return c.shared[reg == 0x40 ? 0 : 1];
        return c.banks[bank & 7][reg & 0xFF];
    }
    std::uint8_t& current(unsigned chip, unsigned reg) { return at(chip, chips[chip & 1].shared[1] & 7, reg); }

    SuperIoDevice& owner;
    Chip chips[2];
    mutable std::mutex lock;
    unsigned accessCount = 0;
};

namespace detail {

class SuperIoFile final : public win32::FileObject {
public:
    explicit SuperIoFile(SuperIoDevice::Impl& dev) : _dev(dev) {}

    BOOL control(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                 OVERLAPPED*) override
    {
        if (_dev.owner._failing) {
            SetLastError(ERROR_IO_DEVICE);
            return FALSE;
        }
        std::lock_guard<std::mutex> guard(_dev.lock);
        const auto* i = static_cast<const std::uint8_t*>(in);
        auto* o = static_cast<std::uint8_t*>(out);
        switch (code) {
        case kIoctlVersion:
            if (o == nullptr || outSize < 4)
                break;
            std::memcpy(o, &_dev.owner._version, 4);
            *returned = 4;
            return TRUE;
        case kIoctlConfigRead: {
            if (i == nullptr || inSize != 4 || o == nullptr || outSize < 4 || i[0] > 1 || i[1] != 0x0B)
                break;
            const Chip& c = _dev.chips[i[0]];
            std::uint8_t v = 0xFF; // an absent chip reads as a floating bus
            if (c.present && i[2] == 0x20)
                v = std::uint8_t(c.id >> 8);
            else if (c.present && i[2] == 0x21)
                v = std::uint8_t(c.id);
            std::memcpy(o, i, 3);
            o[3] = v;
            *returned = 4;
            return TRUE;
        }
        case kIoctlMonitorRead:
            if (i == nullptr || inSize != 3 || o == nullptr || outSize < 3 || i[0] > 1)
                break;
            ++_dev.accessCount;
            std::memcpy(o, i, 2);
            o[2] = _dev.chips[i[0]].present ? _dev.current(i[0], i[1]) : 0xFF;
            *returned = 3;
            return TRUE;
        case kIoctlMonitorWrite:
            if (i == nullptr || inSize != 3 || i[0] > 1)
                break;
            ++_dev.accessCount;
            if (_dev.chips[i[0]].present)
                _dev.current(i[0], i[1]) = i[2];
            *returned = 0;
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_FUNCTION);
            return FALSE;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

private:
    SuperIoDevice::Impl& _dev;
};

} // namespace detail

win32::FileObject* SuperIoDevice::Impl::open(const win32::OpenRequest&) { return new detail::SuperIoFile(*this); }

SuperIoDevice::SuperIoDevice() : _impl(std::make_unique<Impl>(*this))
{
    setChip(0, true);
    setCpuTemperature(40);
    setTemperature1(30);
    setFan(0, 0x80, 1);
    setFan(1, 0x80, 1);
    setReg(0, 0, 0x56, 0x20); // beep enabled: Init turns it off
}

SuperIoDevice::~SuperIoDevice() { detach(); }

void SuperIoDevice::attach() { win32::attachDevice("vzsuperio", _impl.get()); }
void SuperIoDevice::detach() { win32::detachDevice("vzsuperio"); }

void SuperIoDevice::setChip(unsigned chip, bool present, std::uint16_t id, std::uint8_t address)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    Chip& c = _impl->chips[chip & 1];
    c.present = present;
    c.id = id;
    for (auto& bank : c.banks)
        bank[0x48] = address;
}

void SuperIoDevice::setCpuTemperature(int degrees, bool half)
{
    // 0x50 is the signed whole part and 0x51 bit 7 adds half a degree, so
    // -0.5 °C is 0xFF with the half bit.
    setReg(0, 1, 0x50, std::uint8_t(std::int8_t(degrees)));
    setReg(0, 1, 0x51, half ? 0x80 : 0x00);
}

void SuperIoDevice::setTemperature1(int degrees) { setReg(0, 0, 0x27, std::uint8_t(std::int8_t(degrees))); }

void SuperIoDevice::setFan(unsigned fan, std::uint8_t count, unsigned exponent)
{
    setReg(0, 0, fan == 0 ? 0x28 : 0x29, count);
    std::uint8_t d47 = reg(0, 0, 0x47);
    std::uint8_t d5d = reg(0, 0, 0x5D);
    const unsigned shift = fan == 0 ? 4 : 6;
    d47 = std::uint8_t((d47 & ~(3u << shift)) | ((exponent & 3u) << shift));
    const unsigned bit = fan == 0 ? 5 : 6;
    d5d = std::uint8_t((d5d & ~(1u << bit)) | (((exponent >> 2) & 1u) << bit));
    setReg(0, 0, 0x47, d47);
    setReg(0, 0, 0x5D, d5d);
}

std::uint8_t SuperIoDevice::reg(unsigned chip, unsigned bank, unsigned reg) const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->at(chip, bank, reg);
}

void SuperIoDevice::setReg(unsigned chip, unsigned bank, unsigned reg, std::uint8_t value)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->at(chip, bank, reg) = value;
}

unsigned SuperIoDevice::accesses() const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->accessCount;
}

} // namespace pfsim
