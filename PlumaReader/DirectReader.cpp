// The read sequence over the card library, with bounded waits where a read must end before the next.
#include "DirectReader.h"

#include <array>
#include <chrono>
#include <mutex>
#include <thread>

#include "PlumaDebugLog.h"
#include "PlumaErrorCode.h"
#include "PlumaLib.h"
#include "PlumaLibHolder.h"
#include "com/Assert.h"

namespace pluma {

namespace {

// A cancelled request ends within the unit's stop time-out or the card server's interrupt; this is far beyond.
constexpr int kWaitLimitMs = 15000;

struct Slots {
    std::mutex mutex;
    std::array<DirectReader*, DirectReader::UNIT_NUM> readers{};
};

Slots& slots()
{
    static Slots s; // the named singletons' slots
    return s;
}

bool sameResult(const Reader::Result* a, const Reader::Result* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->isFeliCa() == b->isFeliCa() && a->getCardId() == b->getCardId() &&
           a->getAccessCode().isValid() == b->getAccessCode().isValid() && a->hasAccount() == b->hasAccount() &&
           a->getAccessCode() == b->getAccessCode() && a->getAccountId() == b->getAccountId();
}

} // namespace

class DirectReader::Impl : public mb::RefBase {
public:
    Impl(int unit, int index) : lib(PlumaLibHolder::getInstance()->get(index)), unit(unit), index(index) {}
    ~Impl() override
    {
        if (state == 1)
            cancelAndWait();
        result = nullptr;
    }

    // Polls the library's request of the current step until done; false when the bound passed.
    bool waitDone(int kind)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
        while (!lib->poll(kind)) {
            if (std::chrono::steady_clock::now() > end) {
                plumaLog("DirectReader: request %d did not end\n", kind);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void cancelAndWait()
    {
        lib->cancel();
        waitDone(stepKind());
        state = 4;
    }
    int stepKind() const
    {
        static constexpr int kinds[8] = {cPlumaLib::UnitCheck, cPlumaLib::CardScan, cPlumaLib::FeliCaIdGet, 0,
                                         cPlumaLib::FeliCaIdRegist, cPlumaLib::AccountGet, 0, cPlumaLib::AccountRegist};
        return kinds[step & 7];
    }

    cPlumaLib* lib;
    int unit, index;
    int scanKind = 3;
    std::uint8_t readMode = 1;
    int state = 0;
    int step = 0;
    mb::RefPtr<Reader::Result> result;
    int lastError = 0;
    bool modeFlag = false;
    int timeoutSeconds = 30;
};

DirectReader::DirectReader(int unit, int index) : unitValue(unit), impl(new Impl(unit, index)) {}

DirectReader::~DirectReader() = default;

DirectReader* DirectReader::getInstance(int unit, int index)
{
    if (index < 0 || index >= UNIT_NUM) {
        mb::Assert::getInstance().report("..\\src\\DirectReader.cpp", 877, __func__, "index < UNIT_NUM");
        return nullptr;
    }
    Slots& s = slots();
    std::lock_guard<std::mutex> lock(s.mutex);
    DirectReader*& r = s.readers[std::size_t(index)];
    if (r == nullptr)
        r = new DirectReader(unit, index);
    return r;
}

void DirectReader::releaseAll()
{
    Slots& s = slots();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& r : s.readers) {
        delete r;
        r = nullptr;
    }
}

bool DirectReader::start(std::uint8_t readMode, bool scanFlag)
{
    Impl& m = *impl;
    if (m.state == 1)
        m.cancelAndWait();
    else if (m.state == 2)
        m.state = 4;
    m.result = nullptr;
    m.lastError = 0;
    m.scanKind = scanFlag ? 1 : 3;
    m.readMode = readMode;
    m.lib->setTimeout(m.timeoutSeconds);
    m.lib->startNFCUnitCheck(unitValue);
    m.state = 1;
    m.step = 0;
    return true;
}

int DirectReader::poll()
{
    Impl& m = *impl;
    if (m.state != 1)
        return m.state;
    if (m.step != 3 && m.step != 6 && !m.lib->poll(m.stepKind()))
        return 1;
    const cPlumaLib::ResultRecord record = m.lib->getResult();
    const int error = int(record.error);
    bool failed = false, finished = false;
    switch (m.step) {
    case 0:
        if (error != 0) {
            failed = true;
            break;
        }
        m.lib->startNFCScan(unitValue, m.scanKind);
        m.step = 1;
        return 1;
    case 1:
        if (error != 0) {
            failed = true;
        } else if (m.readMode == 0) {
            finished = true;
        } else if (record.flags & cPlumaLib::FlagFeliCa) {
            m.lib->startFeliCaIDGet(nullptr);
            m.step = 2;
        } else {
            m.lib->startAccountGet(nullptr);
            m.step = 5;
        }
        break;
    case 2:
        if (error == 0) {
            m.lib->startAccountGet(nullptr);
            m.step = 5;
        } else if (error == 12) {
            m.step = 3;
            m.state = 2;
        } else {
            failed = true;
        }
        break;
    case 3:
        m.lib->startFeliCaIDRegist(nullptr);
        m.step = 4;
        break;
    case 4:
        if (error != 0) {
            failed = true;
        } else {
            m.lib->startAccountGet(nullptr);
            m.step = 5;
        }
        break;
    case 5:
        if (error == 15) {
            m.step = 6;
            m.state = 2;
        } else {
            finished = true;
        }
        break;
    case 6:
        m.lib->startAccountRegist(nullptr);
        m.step = 7;
        break;
    case 7: finished = true; break;
    default: break;
    }
    if (finished) {
        if (error != 0)
            failed = true;
        else
            m.state = 3;
    }
    if (failed) {
        m.state = 5;
        m.lastError = PlumaErrorCode::toReader(error);
        const int e = m.lastError;
        if (e == 1 || (e >= 3 && e <= 9) || e == 31)
            return m.state;
    }
    CardRecord card;
    card.accessCode.bytes = record.accessCode;
    std::copy(record.feliCa.begin(), record.feliCa.begin() + 8, card.feliCa.idm.begin());
    std::copy(record.feliCa.begin() + 8, record.feliCa.end(), card.feliCa.pmm.begin());
    card.accountId = record.accountId;
    card.flags = record.flags;
    mb::RefPtr<Reader::Result> fresh(new ReaderResultImpl(card));
    if (!sameResult(fresh.get(), m.result.get()))
        m.result = fresh;
    return m.state;
}

bool DirectReader::cancel()
{
    Impl& m = *impl;
    if (m.state == 1) {
        m.cancelAndWait();
        return true;
    }
    if (m.state == 2) {
        m.state = 4;
        return true;
    }
    return false;
}

int DirectReader::getPendingKind()
{
    if (impl->state != 2)
        return 0;
    return impl->step == 3 ? 1 : impl->step == 6 ? 2 : 0;
}

void DirectReader::resume()
{
    if (impl->state == 2)
        impl->state = 1;
}

void DirectReader::getResult(mb::RefPtr<Result>& out) { out = impl->result; }

int DirectReader::getLastError() { return impl->lastError; }

std::string DirectReader::getFirmwareVersion()
{
    impl->lib->startNFCUnitCheck(unitValue);
    impl->waitDone(cPlumaLib::UnitCheck);
    return impl->lib->getFirmwareText();
}

void DirectReader::setMode(int flag, int timeoutSeconds)
{
    impl->modeFlag = flag == 1;
    impl->timeoutSeconds = timeoutSeconds;
}

} // namespace pluma
