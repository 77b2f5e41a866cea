// The card library's polling machine: one state's work per poll, every request ending in state 25.
#include <chrono>
#include <cstring>
#include <thread>

#include "NFCBuf.h"
#include "PlumaClock.h"
#include "PlumaDebugLog.h"
#include "PlumaLib.h"
#include "PlumaLibImpl.h"
#include "PlumaPortHolder.h"
#include "PlumaServiceSettings.h"

namespace pluma {

namespace {

unsigned long addr(const void* p) { return (unsigned long)(std::uintptr_t)p; }

std::uint32_t word(const std::array<std::uint8_t, 4>& b)
{
    return std::uint32_t(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24);
}

bool decimal(const std::array<std::uint8_t, 10>& code)
{
    for (std::uint8_t b : code)
        if ((b >> 4) > 9 || (b & 0x0F) > 9)
            return false;
    return true;
}

} // namespace

bool cPlumaLib::poll(int requested)
{
    Impl& m = *impl;
    std::unique_lock<std::recursive_mutex> lock(m.lib, std::defer_lock);
    auto finish = [&]() {
        PlumaDebugLog::getInstance()->printStamped("checkPolling Req:%d err:%d impl:%lx\n", requested,
                                                   int(m.result.error), addr(&m));
        m.kind = 0;
        m.state = 25;
        return true;
    };
    lock.lock();
    if (requested != m.kind) {
        plumaLog("MODE SELECT ERROR:%d %d %d\n", requested, m.kind, m.lastState);
        if (m.kind == 0 && (m.lastState == 25 || m.lastState == 6 || m.lastState == 3 || m.lastState == 0))
            return finish();
        if (m.cancelRunning && std::this_thread::get_id() != m.cancelThread.thread.get_id())
            return false;
    }
    if (!m.identitySet && requested > 2) {
        m.result.error = 19;
        return finish();
    }
    m.lastState = m.state;
    if (m.state == 25 && m.entry == false && !m.db)
        return finish();
    m.step();
    return false;
}

// Asks the client's worker to end (once); takes its status and deletes it once it has ended.
int cPlumaLib::Impl::finishServerClient()
{
    if (!db)
        return 1;
    db->requestStop();
    if (!db->workerEnded()) {
        plumaLog("DB: terminate Request wait\n");
        return 0;
    }
    if (result.error == 0)
        result.error = std::uint32_t(db->status());
    db->terminate();
    plumaLog("F 2m_pImpl->s_pPlumaDB Adr:%lx \n", addr(db.get()));
    db.reset();
    return 1;
}

void cPlumaLib::Impl::branchByKind()
{
    int next;
    switch (kind) {
    case 3: next = 20; break;
    case 7: next = 16; break;
    case 8: next = 17; break;
    case 9: next = 18; break;
    case 10: next = 19; break;
    case 11: next = 21; break;
    default:
        next = (result.flags & cPlumaLib::FlagFeliCa) && !(result.flags & (cPlumaLib::FlagLite | cPlumaLib::FlagStandard))
                   ? 14
                   : 15;
    }
    state = next;
    entry = true;
}

void cPlumaLib::Impl::evaluateCard()
{
    auto to = [this](int s) {
        state = s;
        entry = true;
    };
    const std::uint32_t n = driver->detectedCards();
    if (n == 0) {
        result.error = 5;
        return to(25);
    }
    if (n > 1) {
        result.error = 7;
        return to(25);
    }
    const cPlumaNFCRW::CardSlot slot = driver->slot(0);
    if (!slot.accessCodeValid && slot.kind != cPlumaNFCRW::SlotFeliCa) {
        plumaLog("INCOMPATIBLE CARD TYPE:%d CARD:%x GAME:%x\n", int(slot.kind), result.cardWord1, result.cardWord2);
        result.error = 6;
        return to(25);
    }
    result.cardWord1 = word(slot.cardId);
    result.cardWord2 = word(slot.titleWord);
    result.cardWord3 = slot.issuer;
    result.cardType = slot.kind;
    if (slot.kind == cPlumaNFCRW::SlotSector) {
        if (kind == cPlumaLib::FeliCaIdCheck) {
            result.error = 17;
            return to(25);
        }
        result.accessCode = slot.accessCode;
        result.cardFlag = driver->keyKind();
    } else {
        result.flags |= cPlumaLib::FlagFeliCa;
        std::memcpy(result.feliCa.data(), slot.idm.data(), 8);
        std::memcpy(result.feliCa.data() + 8, slot.pmm.data(), 8);
        const std::uint32_t fErr = driver->feliCaError();
        const std::uint32_t fKind = driver->feliCaKind();
        if (fErr == 1) {
            result.flags |= cPlumaLib::FlagMobile;
            result.cardFlag = 0;
        } else if (fErr != 0) {
            result.flags |= cPlumaLib::FlagUnreadable;
            result.cardFlag = 0;
            result.error = 6;
        } else if (fKind == cPlumaNFCRW::FeliCaLite || fKind == cPlumaNFCRW::FeliCaStandard) {
            result.flags |= fKind == cPlumaNFCRW::FeliCaLite ? cPlumaLib::FlagLite : cPlumaLib::FlagStandard;
            if (slot.accessCodeValid)
                result.accessCode = slot.accessCode;
            result.cardFlag = driver->keyKind();
        } else if (fKind == cPlumaNFCRW::FeliCaMobile) {
            result.flags |= cPlumaLib::FlagMobile;
            result.cardFlag = 0;
        } else {
            result.flags |= cPlumaLib::FlagUnreadable;
            result.cardFlag = 0;
            result.error = 6;
        }
        if (result.error != 0)
            return to(25);
    }
    to(kind == cPlumaLib::CardScan ? 25 : 10);
}

void cPlumaLib::Impl::stepLed(bool ng)
{
    std::lock_guard<std::mutex> handle(ledHandle);
    if (ledOk.exists() && ledOk.ended)
        ledOk.reap(1);
    if (ledNg.exists() && ledNg.ended)
        ledNg.reap(1);
    if (ledOk.exists() || ledNg.exists())
        return; // a previous LED thread still runs: again next poll
    {
        std::lock_guard<std::mutex> value(ledValue);
        showColourIndex(ng ? 1 : 5);
        if (ng) {
            blinkOn = true;
            ledToggle = deadlineAfter(0);
        }
        ledEnd = deadlineAfter(ng ? 3000 : 2000);
    }
    if (!terminating) {
        plumaLog(ng ? "START LEDNG THREAD!!\n" : "START LEDOK THREAD!!\n");
        LibThread& t = ng ? ledNg : ledOk;
        bool started = false;
        if (!ledDisabled) {
            t.ended = false;
            try {
                t.thread = std::thread([this, ng] { ledBody(ng); });
                started = true;
            } catch (...) {
                t.ended = true;
            }
        }
        if (!started)
            showColour(0, 0, 0);
    }
    state = 25;
    entry = true;
}

void cPlumaLib::Impl::step()
{
    auto to = [this](int s) {
        state = s;
        entry = true;
    };
    const bool first = entry;
    entry = false;
    switch (state) {
    case 0:
    case 1: case 2: case 3: case 4: case 5: case 6:
        break; // firmware updates run through their own queries
    case 7:
    case 8:
        if (first) {
            if (!driver)
                driver = std::make_unique<cPlumaNFCRW>(std::uint8_t(readerNumber), PlumaServiceSettings::get().keys);
            plumaLog("m_pImpl->s_pPlumaNFC3 Adr:%lx\n", addr(driver.get()));
            if (!driver->bindPort(port)) {
                result.error = 1;
                plumaLog("INIT ERROR DONE\n");
                return to(25);
            }
            return;
        } else {
            const int r = driver->initStep();
            if (r == 3)
                return to(11);
            if (r == 2) {
                result.error = 1;
                plumaLog("ERROR DONE\n");
                return to(25);
            }
            if (r == 1) {
                firmwareText = driver->unitFirmwareVersion();
                unitText2 = driver->unitHardwareVersion();
                ledPresent = driver->ledPresent();
                ledText = ledPresent ? driver->ledInformation() : "No LED Board";
                ledVersion = driver->ledVersion();
                if (kind == cPlumaLib::UnitCheck) {
                    result.error = 0;
                    plumaLog("OK DONE\n");
                    return to(25);
                }
                return to(9);
            }
        }
        return;
    case 9:
        if (first) {
            driver->setPollingParameter(std::uint8_t(scanKind));
            driver->clearKeyBFailed();
            driver->setTimedRead(true, std::uint32_t(timeoutSeconds * 1000));
            if (cNFCBuf* q = PlumaPortHolder::getInstance()->findBuffer(port))
                q->setLedHold(false);
            driver->startPolling();
            blinkOn = true;
            blinkColour = 7;
            showColourIndex(7);
            nextBlink = deadlineAfter(500);
            return;
        } else {
            if (deadlinePassedNow(nextBlink)) {
                std::lock_guard<std::mutex> value(ledValue);
                blinkOn = !blinkOn;
                showColourIndex(blinkOn ? 7 : 0);
                nextBlink = deadlineAfter(500);
            }
            const int r = driver->cardStep();
            if (r == 0)
                return;
            showColourIndex(0);
            if (r == 3)
                return to(11);
            if (r == 2) {
                result.error = 1;
                return to(25);
            }
            return evaluateCard();
        }
    case 10:
        if (kind == cPlumaLib::FeliCaIdCheck || kind == cPlumaLib::AccountScan)
            return to(12);
        plumaLog("kSTATE_STOP_RW:State Not kPOLL_ACCOUNT_SCAN or kPOLL_FELICA_ID_CHECK\n");
        return to(25);
    case 11:
        if (result.error == 0)
            result.error = 4;
        return to(25);
    case 12:
        if (first) {
            auto busy = [](std::mutex& handle, std::mutex& value, LibThread& t, const std::function<bool()>& active) {
                std::lock_guard<std::mutex> h(handle);
                std::lock_guard<std::mutex> v(value);
                return t.exists() && active();
            };
            if (busy(aliveHandle, aliveValue, aliveThread, [this] { return !aliveDone && !aliveWaiting; }) ||
                busy(logHandle, logValue, logThread,
                     [this] { return (!logStatusDone || !plumaLogDone) && !logWaiting; })) {
                entry = true; // a server thread is talking to the server: try again
                return;
            }
            db = std::make_unique<cPlumaDB>(identityGame(), identitySerial(), identityStore());
            plumaLog("m_pImpl->s_pPlumaDB Adr:%lx(%lx)\n", addr(db.get()), addr(this));
            const int r = db->start();
            if (r != 0) {
                plumaLog("DB INTIALIZE ERROR!!:%d %d\n", r, 0);
                result.error = 10;
                return to(25);
            }
            return;
        }
        if (!db || !db->isIdle())
            return;
        if (!hasRequestAddress)
            return to(13);
        db->setServerAddress(requestAddress.data());
        return branchByKind();
    case 13:
        if (first) {
            db->requestResolveServer();
            return;
        }
        if (!db->isIdle())
            return;
        result.error = std::uint32_t(db->status());
        if (result.error != 0)
            return to(22);
        if (kind == cPlumaLib::KeepServer) {
            std::uint8_t a[16];
            if (db->serverAddress(a)) {
                PlumaPortHolder::getInstance()->storeServerAddress(a);
                std::memcpy(cachedAddress.data(), a, 16);
                hasCachedAddress = true;
            }
            return to(25);
        }
        return branchByKind();
    case 14:
    case 16:
    case 17:
        if (first) {
            card.accessCode = result.accessCode;
            std::memcpy(card.feliCa.data(), result.feliCa.data(), 16);
            card.flags = result.flags;
            card.cardKind = result.cardFlag;
            if (state == 14)
                db->requestCheckFeliCaId(&card);
            else if (state == 16)
                db->requestCheckFeliCaId0(&card);
            else
                db->requestRegistFeliCaId(&card);
            return;
        } else {
            if (!db->isIdle())
                return;
            result.error = std::uint32_t(db->status());
            const std::array<std::uint8_t, 10> code = db->accessCode();
            result.flags |= card.flags & cPlumaDB::kFeliCaRegistered;
            if (result.error == 0 && decimal(code))
                result.accessCode = code;
            if (result.error == 0 && !decimal(code))
                plumaLog("CHECK_FELICA_ID: invalid accescode");
            if (state == 14) {
                if (result.error == 0 && decimal(code))
                    return to(15);
                return to(22);
            }
            return to(25);
        }
    case 15:
    case 18:
    case 19:
        if (first) {
            card.accessCode = result.accessCode;
            card.flags = result.flags;
            card.cardKind = result.cardFlag;
            if (state == 15)
                db->requestGetPlumaId(&card, lookupFlag);
            else if (state == 18)
                db->requestGetPlumaId0(&card);
            else
                db->requestRegistPlumaId(&card);
            return;
        } else {
            if (!db->isIdle())
                return;
            result.error = std::uint32_t(db->status());
            result.accountId = db->accountId();
            result.serverFlags = card.flags & (cPlumaDB::kAccountRegistered | cPlumaDB::kServerFlag);
            if (state == 18) {
                if (result.error == 0) {
                    ledState = 1;
                    return to(23);
                }
                if (result.error == 15) {
                    ledState = 0;
                    showColourIndex(0);
                    return to(25);
                }
                ledState = 2;
                return to(24);
            }
            return to(25);
        }
    case 20:
        if (first) {
            db->requestCheckDBAlive();
            return;
        }
        if (!db->isIdle())
            return;
        result.error = std::uint32_t(db->status());
        return to(25);
    case 21:
        if (first) {
            db->requestSendLog(logFirst, logSecond);
            return;
        }
        if (!db->isIdle())
            return;
        result.error = std::uint32_t(db->status());
        if (result.error != 0)
            plumaLog("SEND_LOGSTATUS ERROR!!");
        return to(25);
    case 22:
        if (first) {
            plumaLog("DB: cancel DB \n");
            if (db)
                db->cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        if (db) {
            db->requestStop();
            if (!db->workerEnded()) {
                plumaLog("DB: terminate Request wait\n");
                return;
            }
        }
        if (result.error == 0)
            result.error = 10;
        return to(25);
    case 23: return stepLed(false);
    case 24: return stepLed(true);
    case 25:
        if (first)
            return; // the entry flag is cleared; the next poll finishes
        finishServerClient();
        return;
    default: break;
    }
}

// ---- firmware updates ----

static bool firmwareDone(cPlumaLib::Impl& m, bool led)
{
    std::lock_guard<std::recursive_mutex> lock(m.lib);
    const int open = led ? 4 : 1, running = led ? 5 : 2, finished = led ? 6 : 3;
    if (m.state == open) {
        if (!m.driver)
            m.driver = std::make_unique<cPlumaNFCRW>(std::uint8_t(m.readerNumber), PlumaServiceSettings::get().keys);
        if (!m.driver->bindPort(m.port)) {
            if (led) {
                plumaLog("UNIT Open Error...\n");
                m.result.error = 30;
                m.state = finished;
                return false;
            }
            m.result.error = 30;
            m.state = finished;
            return false;
        }
        m.state = running;
        return false;
    }
    if (m.state == running) {
        const int r = led ? m.driver->ledFirmwareStep() : m.driver->firmwareStep();
        if (r == 1 || r == 2) {
            m.firmwareText = m.driver->unitFirmwareVersion();
            m.unitText2 = m.driver->unitHardwareVersion();
            m.ledText = m.driver->ledPresent() ? m.driver->ledInformation() : "No LED Board";
            m.ledVersion = m.driver->ledVersion();
            m.result.error = r == 1 ? 0 : 30;
            m.state = finished;
        } else {
            m.firmwareRunning = true;
        }
        return false;
    }
    if (m.state == finished) {
        if (m.firmwareRunning || m.lastState != finished) {
            m.firmwareRunning = false;
            m.lastState = finished;
            PlumaDebugLog::getInstance()->printStamped("FIRM UP result:%d\n", int(m.result.error));
        }
        return true;
    }
    return false;
}

static float firmwareProgress(cPlumaLib::Impl& m, bool led)
{
    std::lock_guard<std::recursive_mutex> lock(m.lib);
    if (m.state == (led ? 5 : 2) && m.driver) {
        const std::size_t total = m.driver->recordCount();
        return total == 0 ? 0.0f : float(m.driver->recordIndex()) * 100.0f / float(total);
    }
    return m.state == (led ? 6 : 3) ? 100.0f : 0.0f;
}

bool cPlumaLib::isFirmUpdateDone() { return firmwareDone(*impl, false); }
float cPlumaLib::getFirmUpdateProgress() { return firmwareProgress(*impl, false); }
bool cPlumaLib::isLEDFirmUpdateDone() { return firmwareDone(*impl, true); }
float cPlumaLib::getLEDFirmUpdateProgress() { return firmwareProgress(*impl, true); }

} // namespace pluma
