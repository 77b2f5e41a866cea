// The control-panel board's per-frame step: start-up sequence, lamp polling and text blocks.
#include "cabinet/CPBoardManager.h"

#include <cstring>
#include <initializer_list>

namespace app {

namespace {

// Request codes.
enum : std::uint32_t {
    // Keeps the control-panel board in step by sending one queued request at a time and waiting
    // for its reply. Whenever no request is in flight, update refills the queue with the start-up
    // sequence; after that each good reply releases the next code. An empty queue is refilled with
    // the texts if one changed, otherwise with a lamp request, so the exchange with the board
    // never pauses. The setters only change stored state, which update passes on later.
    ReqVersion = 0,
    ReqBoardData = 1,
    ReqDisplayBefore = 5,
    ReqDisplayAfter = 6,
    ReqLamps = 7,
    ReqSetting = 8,
    ReqText0 = 9, // 9..13: texts 0..4
};

// Button 0 is bit 6 and button 6 is bit 0, while button 7 keeps bit 7. Lamps use the same reversed
// order, so lamp 0 is mask 0x40.
constexpr unsigned kButtonBits[] = {6, 5, 4, 3, 2, 1, 0, 7};
constexpr unsigned kLampBits[] = {6, 5, 4, 3, 2, 1, 0};

} // namespace

CPBoardManager::CPBoardManager(std::int32_t port, BoardErrorSink& errorSink, BoardClock clock, UsbReconnector* usb)
    : board(port, clock, usb), errors(errorSink)
{
    for (unsigned i = 0; i < kTexts; ++i)
        setText(i, "        ");
    // After a reconnect at start, update holds back requests until its countdown ends.
    if (board.wasReconnectedAtStart())
        startDelay = 1;
}

CPBoardManager::~CPBoardManager() = default;

void CPBoardManager::push(std::uint32_t code)
{
    // One slot always stays empty, because equal indexes mean an empty queue; it holds kQueueSize
    // - 1 codes.
    std::size_t next = (queueWrite + 1) % kQueueSize;
    if (next == queueRead)
        return; // full: dropped
    queue[queueWrite] = code;
    queueWrite = next;
}

bool CPBoardManager::pop(std::uint32_t& code)
{
    if (queueRead == queueWrite)
        return false;
    code = queue[queueRead];
    queueRead = (queueRead + 1) % kQueueSize;
    return true;
}

void CPBoardManager::putCommand(std::uint32_t code)
{
    switch (code) {
    case ReqVersion: board.addVersion(); break;
    case ReqBoardData: board.addBoardData(); break;
    case ReqDisplayBefore: board.addDisplayControl(0x00); break;
    case ReqDisplayAfter: board.addDisplayControl(0x14); break;
    case ReqLamps: board.addLamps(); break;
    case ReqSetting: board.addSetting(); break;
    default:
        if (code >= ReqText0 && code < ReqText0 + kTexts) {
            unsigned i = code - ReqText0;
            board.addText(std::uint8_t(i), texts[i], textLengths[i]);
        }
        break;
    }
}

int CPBoardManager::checkErrors()
{
    int result = 0;
    if (board.errorFlag(ComCPBoard::ReplyTimeout)) {
        errors.raiseError(kRowTimeout);
        result = 2;
    }
    // ORDER CP_ERROR_FLAGS: flags 2..9 are rows 26..33.
    for (unsigned flag = ComCPBoard::NoSyncByte; flag < ComCPBoard::ErrorFlagCount; ++flag) {
        if (board.errorFlag(flag)) {
            errors.raiseError(kRowError01 + (flag - ComCPBoard::NoSyncByte));
            result = 1;
        }
    }
    // Cleared once turned into errors, so a flag is reported once per occurrence.
    board.clearErrorFlags();
    return result;
}

void CPBoardManager::update()
{
    // Inputs, reception and the time-out run even during the start delay; only error handling and
    // requests wait.
    board.updateInputs();
    board.receive();
    board.checkTimeout();
    if (startDelay != 0) {
        if (--startDelayCounter == 0)
            startDelay = 0;
        return;
    }
    // Dropping the request in flight sends this same frame into the start-up branch below, so the
    // board is set up again from the beginning.
    if (checkErrors() == 2)
        requestInFlight = 0;

    bool next = true;
    if (requestInFlight != 0) {
        next = false;
        if (board.isReplyReceived()) {
            board.clearReplyReceived();
            board.resetFrame();
            requestInFlight = 0;
            // If a report is not 1, nothing is sent now and no request is in flight, so the next
            // frame restarts the start-up sequence.
            if (board.allReportsOne()) {
                board.clearCommandList();
                next = true;
            }
        }
    } else {
        // Start-up: display control, version, setting, board data.
        clearQueue();
        for (std::uint32_t code : {ReqDisplayBefore, ReqVersion, ReqSetting, ReqBoardData})
            push(code);
        board.clearCommandList();
        board.resetFrame();
    }
    if (next) {
        if (queueRead == queueWrite) {
            if (textDirty != 0) {
                // One changed text resends them all, between the two display controls. The flag is
                // cleared when they are queued, so a text changed during the transfer causes
                // another round afterwards.
                push(ReqDisplayBefore);
                for (std::uint32_t i = 0; i < kTexts; ++i)
                    push(ReqText0 + i);
                push(ReqDisplayAfter);
                textDirty = 0;
            } else {
                push(ReqLamps);
            }
        }
        std::uint32_t code = 0;
        // The queue was refilled above if it was empty, so a code is found here and a request is
        // marked in flight.
        if (pop(code)) {
            putCommand(code);
            requestInFlight = 1;
        }
    }
    board.trySend();
}

// Nothing is on before the board's first report: the belly-box door would read open.
bool CPBoardManager::isButtonOn(unsigned i) const
{
    return i < 8 && board.hasButtonReport() && board.buttons().isOn(kButtonBits[i]);
}
bool CPBoardManager::isButtonPressed(unsigned i) const { return i < 8 && board.buttons().isPressed(kButtonBits[i]); }
bool CPBoardManager::isButtonReleased(unsigned i) const
{
    return i < 8 && board.buttons().isReleased(kButtonBits[i]);
}

void CPBoardManager::setLamp(unsigned i, bool on)
{
    if (i >= 7)
        return;
    std::uint8_t mask = std::uint8_t(1u << kLampBits[i]);
    // The other lamps keep their bits: with 0x40 lit, turning lamp 6 on gives 0x41.
    board.setLamps(on ? std::uint8_t(board.lamps() | mask) : std::uint8_t(board.lamps() & ~mask));
}

bool CPBoardManager::getLamp(unsigned i) const { return i < 7 && (board.lamps() >> kLampBits[i] & 1) != 0; }

bool CPBoardManager::storeText(unsigned i, const std::uint8_t* bytes, std::size_t length)
{
    std::uint8_t slot[kTextBytes] = {};
    std::memcpy(slot, bytes, length);
    // The unused tail is zero and the whole slot is compared, so setting the same text every frame
    // causes no traffic. Callers must have checked the index and length.
    if (std::memcmp(slot, texts[i], kTextBytes) == 0)
        return false;
    std::memcpy(texts[i], slot, kTextBytes);
    textLengths[i] = std::uint8_t(length);
    textDirty = std::uint8_t(textDirty | (1u << i));
    return true;
}

void CPBoardManager::setText(unsigned i, const char* text)
{
    if (i >= kTexts || text == nullptr)
        return;
    std::size_t length = std::strlen(text);
    if (length >= 63)
        return;
    storeText(i, reinterpret_cast<const std::uint8_t*>(text), length);
}

void CPBoardManager::setTextBytes(unsigned i, std::size_t length, const std::uint8_t* bytes)
{
    // A null pointer is accepted only with length 0, which blanks the text.
    if (i >= kTexts || length >= kTextBytes || (bytes == nullptr && length != 0))
        return;
    storeText(i, bytes, length);
}

void CPBoardManager::getText(unsigned i, std::size_t capacity, std::uint8_t* out) const
{
    // The whole slot is copied, zero tail included, so a smaller output buffer is left untouched.
    if (i < kTexts && capacity >= kTextBytes && out != nullptr)
        std::memcpy(out, texts[i], kTextBytes);
}

bool CPBoardManager::getVersion(std::uint32_t& major, std::uint8_t& minor, std::uint8_t& extra) const
{
    if (board.versionValid == 0)
        return false;
    major = board.versionMajor;
    minor = board.versionMinor;
    extra = board.versionExtra;
    return true;
}

} // namespace app
