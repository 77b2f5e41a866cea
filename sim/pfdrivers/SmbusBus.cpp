// The SMBus driver model: request records in, slave behaviour (EEPROM pages and write cycles, expander registers) out.
#include "pfdrivers/SmbusBus.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "ImageFile_c.h"
#include "win32/DeviceIo.h"
#include "win32/Guid.h"
#include "win32/SetupApi.h"

namespace pfsim {

namespace {

constexpr DWORD kIoctlVersion = 0x9C406008u;
constexpr DWORD kIoctlRequest = 0x9C402004u;
constexpr DWORD kIoctlBlock = 0x9C40200Cu;
constexpr std::uint8_t kEepromAddress = 0x57;
constexpr std::uint8_t kExpanderAddress = 0x20;
constexpr const char* kDeviceName = "root#vzsmbus#0000#{5c49e1fe-3fec-4b8d-a4b5-76be7025d842}";
constexpr const char* kDevicePath = "\\\\?\\root#vzsmbus#0000#{5c49e1fe-3fec-4b8d-a4b5-76be7025d842}";
constexpr GUID kClass = {0x5c49e1fe, 0x3fec, 0x4b8d, {0xa4, 0xb5, 0x76, 0xbe, 0x70, 0x25, 0xd8, 0x42}};

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

} // namespace

struct SmbusBus::Impl final : win32::Device {
    explicit Impl(SmbusBus& bus, const std::string& path) : bus(bus), eeprom(path, kEepromSize, 0xFF) {}

    SmbusBus& bus;
    ImageFile eeprom;
    unsigned busy = 0; // unacknowledged polls left in the current write cycle
    // The chip's own write cycle is a time: once it has passed, the cycle is over however few
    // polls came (a driver thread kept off its core for a while polls again to a ready chip).
    std::chrono::steady_clock::time_point cycleEnd{};

    bool writing()
    {
        if (busy > 0 && !bus._untimedCycle && std::chrono::steady_clock::now() >= cycleEnd)
            busy = 0;
        return busy > 0;
    }
    std::uint8_t expander[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};
    std::uint8_t pins[2] = {0xFF, 0xFF};
    mutable std::mutex lock;
    std::vector<Transaction> log;

    struct Queued {
        DWORD code;
        std::vector<std::uint8_t> request;
        void* out;
        DWORD outSize;
        OVERLAPPED* overlapped;
    };
    std::deque<Queued> queue;

    win32::FileObject* open(const win32::OpenRequest& request) override;

    // Runs one request record in place; returns the bytes of the answer.
    DWORD run(DWORD code, std::uint8_t* record)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (code == kIoctlRequest) {
            log.push_back({record[1], record[2], record[3], record[4]});
            smbus(record);
            return 37;
        }
        log.push_back({record[1], le16(record + 2), le16(record + 4), record[6]});
        block(record);
        return 39;
    }

    void smbus(std::uint8_t* r)
    {
        const std::uint8_t command = r[1];
        const std::uint8_t address = r[2];
        const std::uint8_t reg = r[3];
        if (bus._faults.powerLost()) {
            r[0] = kStatusPowerLost;
            return;
        }
        if (address == kEepromAddress && command == 3) { // receive byte: the acknowledge poll
            if (bus._pollStatus != 0) {
                r[0] = bus._pollStatus;
            } else if (writing()) {
                --busy;
                r[0] = kStatusNack;
            } else {
                r[0] = 0;
                r[5] = 0;
            }
            return;
        }
        if (address == kExpanderAddress && reg < 8 && (command == 4 || command == 5)) {
            if (command == 5) {
                std::uint8_t v = expander[reg];
                if (reg < 2)
                    v = std::uint8_t(pins[reg] ^ expander[4 + reg]);
                r[5] = v;
            } else if (reg >= 2) { // the input ports are read-only
                expander[reg] = r[5];
            }
            r[0] = 0;
            return;
        }
        r[0] = kStatusNack;
    }

    void block(std::uint8_t* r)
    {
        const std::uint8_t command = r[1];
        const std::uint16_t address = le16(r + 2);
        const std::uint16_t reg = le16(r + 4);
        const std::uint8_t length = r[6];
        if (bus._faults.powerLost()) {
            r[0] = kStatusPowerLost;
            return;
        }
        if (address != kEepromAddress || writing() || length == 0 || length > 32 || (command != 8 && command != 9)) {
            r[0] = kStatusNack;
            return;
        }
        if (command == 9) { // sequential read, wrapping at the end of the memory
            const Fault f = bus._faults.nextRead();
            if (f.kind != Fault::Kind::None) {
                r[0] = kStatusNack;
                return;
            }
            for (unsigned i = 0; i < length; ++i)
                eeprom.read((reg + i) % kEepromSize, r + 7 + i, 1);
            r[0] = 0;
            return;
        }
        // Page write: the address counter wraps inside the 16-byte page, as the chip's does.
        const Fault f = bus._faults.nextWrite();
        unsigned count = length;
        if (f.kind == Fault::Kind::Fail) {
            r[0] = kStatusNack;
            return;
        }
        if (f.kind == Fault::Kind::Short || f.kind == Fault::Kind::Torn)
            count = std::min<unsigned>(count, f.bytes);
        const unsigned page = reg & ~(kPageSize - 1) & (kEepromSize - 1);
        for (unsigned i = 0; i < count; ++i)
            eeprom.write(page + ((reg + i) & (kPageSize - 1)), r + 7 + i, 1);
        busy = bus._cyclePolls;
        cycleEnd = std::chrono::steady_clock::now() + kWriteCycleTime;
        r[0] = f.kind == Fault::Kind::None ? 0 : kStatusNack;
    }
};

namespace detail {

class SmbusFile final : public win32::FileObject {
public:
    SmbusFile(SmbusBus::Impl& bus, bool overlapped) : _bus(bus), _overlapped(overlapped) {}

    BOOL control(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                 OVERLAPPED* overlapped) override
    {
        SmbusBus& owner = _bus.bus;
        if (owner._failRequests > 0) {
            --owner._failRequests;
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
        if (code == kIoctlVersion) {
            if (out == nullptr || outSize < 4) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            std::memcpy(out, &owner._version, 4);
            *returned = 4;
            return finish(overlapped, 4);
        }
        const DWORD size = code == kIoctlRequest ? 37 : code == kIoctlBlock ? 39 : 0;
        if (size == 0) {
            SetLastError(ERROR_INVALID_FUNCTION);
            return FALSE;
        }
        if (in == nullptr || inSize != size || out == nullptr || outSize < size) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (_overlapped && overlapped != nullptr && owner._defer) {
            std::lock_guard<std::mutex> guard(_bus.lock);
            const auto* bytes = static_cast<const std::uint8_t*>(in);
            _bus.queue.push_back({code, std::vector<std::uint8_t>(bytes, bytes + size), out, outSize, overlapped});
            win32::startOverlapped(overlapped);
            SetLastError(ERROR_IO_PENDING);
            return FALSE;
        }
        std::uint8_t record[39];
        std::memcpy(record, in, size);
        *returned = _bus.run(code, record);
        std::memcpy(out, record, size);
        return finish(overlapped, *returned);
    }

    BOOL cancel() override
    {
        std::lock_guard<std::mutex> guard(_bus.lock);
        for (auto& q : _bus.queue)
            win32::completeOverlapped(q.overlapped, ERROR_OPERATION_ABORTED, 0);
        _bus.queue.clear();
        return TRUE;
    }

private:
    BOOL finish(OVERLAPPED* overlapped, DWORD bytes)
    {
        if (_overlapped && overlapped != nullptr)
            win32::completeOverlapped(overlapped, ERROR_SUCCESS, bytes);
        return TRUE;
    }

    SmbusBus::Impl& _bus;
    bool _overlapped;
};

} // namespace detail

win32::FileObject* SmbusBus::Impl::open(const win32::OpenRequest& request)
{
    return new detail::SmbusFile(*this, (request.flags & FILE_FLAG_OVERLAPPED) != 0);
}

SmbusBus::SmbusBus(const std::string& eepromPath) : _impl(std::make_unique<Impl>(*this, eepromPath)) {}

SmbusBus::~SmbusBus() { detach(); }

void SmbusBus::attach()
{
    win32::attachDevice(kDeviceName, _impl.get());
    win32::registerDeviceInterface(kClass, kDevicePath);
}

void SmbusBus::detach()
{
    win32::unregisterDeviceInterface(kClass, kDevicePath);
    win32::detachDevice(kDeviceName);
}

bool SmbusBus::eepromRead(std::uint32_t address, void* out, std::uint32_t size) const
{
    return _impl->eeprom.read(address, out, size);
}

bool SmbusBus::eepromWrite(std::uint32_t address, const void* in, std::uint32_t size)
{
    return _impl->eeprom.write(address, in, size);
}

void SmbusBus::finishWriteCycle()
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->busy = 0;
}

void SmbusBus::setPins(std::uint8_t port0, std::uint8_t port1)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->pins[0] = port0;
    _impl->pins[1] = port1;
}

std::uint8_t SmbusBus::expanderRegister(unsigned reg) const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return reg < 8 ? _impl->expander[reg] : 0;
}

void SmbusBus::setExpanderRegister(unsigned reg, std::uint8_t value)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    if (reg < 8)
        _impl->expander[reg] = value;
}

std::size_t SmbusBus::completeQueued()
{
    std::deque<Impl::Queued> queued;
    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        queued.swap(_impl->queue);
    }
    for (auto& q : queued) {
        const DWORD n = _impl->run(q.code, q.request.data());
        std::memcpy(q.out, q.request.data(), std::min<DWORD>(n, q.outSize));
        win32::completeOverlapped(q.overlapped, ERROR_SUCCESS, n);
    }
    return queued.size();
}

std::vector<SmbusBus::Transaction> SmbusBus::transactions() const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->log;
}

void SmbusBus::clearTransactions()
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->log.clear();
}

} // namespace pfsim
