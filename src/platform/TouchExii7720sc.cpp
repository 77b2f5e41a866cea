// The EXII-7720SC touch controller driver: commands, replies, coordinate reports and the sequence state machine.
#include "platform/PfTouch.h"

#include "win32/Serial.h"

#include <cstring>

namespace {

// Drives the touch controller over a serial port without blocking for most requests. A request
// fills a small command queue and sets a state, and each later Update call moves the state machine
// through sending, receiving and parsing. Bytes that do not yet form a whole reply are carried
// over to the next read. The last command sent decides how a reply is parsed, and coordinate
// reports are picked out of the same byte stream. The context holds all of this state, and its
// sequence flag keeps a second request from starting before the first has ended.
int s_cmdDebug = 0;
int s_updateDebug = 0;
int s_replyDebug = 0;
// Time given to the controller to switch its own port settings before the host follows;
// pfptExii7720scSetPortConfig sleeps for all of it.
std::uint32_t s_portChangeWaitMs = 2500;

// The message arguments are evaluated only when the level is 1 or more, so they must not have side
// effects the driver depends on.
#define TOUCH_DEBUG(level, ...)                                            \
    do {                                                                   \
        if ((level) >= 1)                                                  \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

// Commands and their replies are framed by these two bytes. A coordinate report instead starts
// with a byte whose top bit is set, so the first byte alone tells the two apart.
constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t CR = 0x0D;

// Unchecked cast: the exported functions test the pointer for null before they come here.
PfptExii7720scContext* ctxOf(void* context) { return static_cast<PfptExii7720scContext*>(context); }

// Builds SOH letters CR into dest; the command length, or 0 when dest is too small.
std::uint32_t buildCommand(const char* letters, std::uint8_t* dest, std::uint32_t capacity)
{
    const std::uint32_t n = std::uint32_t(std::strlen(letters));
    // The frame needs two bytes besides the letters: "NM" becomes 01 4E 4D 0D, four bytes.
    if (capacity < n + 2) {
        TOUCH_DEBUG(s_cmdDebug, "Error: invalid args size.\n");
        return 0;
    }
    dest[0] = SOH;
    std::memcpy(dest + 1, letters, n);
    dest[n + 1] = CR;
    return n + 2;
}

// The port-setting command "P" parity data stop baud; false for a value the controller has no letter for.
bool buildPortCommand(const PfcPortConfig& c, char letters[6])
{
    if (c.size != PFC_PORT_CONFIG_SIZE)
        return false;
    // Copies the terminating NUL too, so letters stays a valid string. The four switches then
    // overwrite positions 1 to 4; parity 0, data 3, stop 0 and baud 13 give "PN812" again.
    std::memcpy(letters, "PN812", 6);
    switch (c.parity) {
    case 0: letters[1] = 'N'; break;
    case 1: letters[1] = 'E'; break;
    case 2: letters[1] = 'O'; break;
    default: return false;
    }
    switch (c.dataBits) {
    case 2: letters[2] = '7'; break;
    case 3: letters[2] = '8'; break;
    default: return false;
    }
    switch (c.stopBits) {
    case 0: letters[3] = '1'; break;
    case 2: letters[3] = '2'; break;
    default: return false;
    }
    switch (c.baudRate) {
    case 9: letters[4] = '5'; break;
    case 11: letters[4] = '4'; break;
    case 12: letters[4] = '3'; break;
    case 13: letters[4] = '2'; break;
    case 15: letters[4] = '1'; break;
    default: return false;
    }
    return true;
}

// A command that does not fit an entry has length 0 and is never queued, so the caller sees one
// failure for both a bad build and a full queue.
bool pushCommand(PfptExii7720scContext* c, const char* letters)
{
    PfcQueueEntry entry{};
    entry.length = buildCommand(letters, entry.data, sizeof entry.data);
    return entry.length != 0 && pfcQueuePush(&c->queue, &entry) == 0;
}

// Starts the queue afresh so that commands left from an earlier sequence cannot be sent as part of
// the next one.
bool resetQueue(PfptExii7720scContext* c) { return pfcQueueInit(&c->queue, c->queueStorage, 16) == 0; }

// Forgets the command in progress and all buffered bytes. The name, identity, device condition and
// pen state are left alone, since they outlive a sequence.
void comDataReset(PfptExii7720scContext* c)
{
    c->commandLength = 0;
    c->receivedLength = 0;
    c->carriedLength = 0;
    std::memset(c->command, 0, sizeof c->command);
    std::memset(c->received, 0, sizeof c->received);
    std::memset(c->carried, 0, sizeof c->carried);
}

std::uint32_t elapsedMs(const PfTimeval& start)
{
    PfTimeval now{};
    pfiTimerGet(&now);
    // The elapsed time comes back as a signed int; the cast to unsigned before dividing keeps
    // spans above about 35 minutes positive. The result wraps after about 71 minutes, far beyond
    // what a time-out should be set to. If the timer has no counter it stays at 0, and no time-out
    // here expires.
    return std::uint32_t(pfiTimerElapsedUsec(&start, &now)) / 1000u;
}

// ---- serial routines ----

std::int32_t checkPortStatus(PfptExii7720scContext* c)
{
    // Refreshes serialResult, which the loop below and sending() read. The update's own errors
    // come first, then line errors, then the outcomes of the single operations.
    const std::int32_t r = pfcUpdate(&c->port, c->serialResult);
    if (r == PFC_ERR_DEVICE)
        return -17;
    if (r == PFC_ERR_UNINIT)
        return PFPT_ERR_OPEN;
    if (r == PFC_ERR_ARGS)
        return PFPT_ERR_ARGS;
    if (r != 0)
        return PFPT_ERR_FAILED;
    PfcLineStatus status{};
    status.size = PFC_LINE_STATUS_SIZE;
    if (pfcGetLineStatus(&c->port, &status) == 0 && status.errors != 0)
        return -18;
    // A time-out is tested before the general failure so that it keeps its own code.
    for (std::int32_t outcome : c->serialResult) {
        if (outcome == PFC_TIMEOUT)
            return PFPT_ERR_TIMEOUT;
        if (outcome == PFC_FAILED || outcome < 0)
            return PFPT_ERR_FAILED;
    }
    return 0;
}

std::int32_t sendCommand(PfptExii7720scContext* c, const std::uint8_t* bytes, std::uint32_t length)
{
    if (length == 0)
        return PFPT_ERR_VALUE;
    if (pfcIsSendable(&c->port) == 0)
        return 0;
    if (pfcSend(&c->port, bytes, length, &c->sentCount, nullptr) != 0)
        return PFPT_ERR_SEND;
    return 0;
}

std::int32_t recvBytes(PfptExii7720scContext* c, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* got)
{
    *got = 0;
    // Nothing waiting on the line is a normal poll, not an error, and the port is left untouched.
    if (count == 0)
        return 0;
    if (pfcIsReceivable(&c->port) == 0)
        return PFPT_ERR_FAILED;
    std::int32_t outcome = PFC_IDLE;
    const std::int32_t r = pfcRecv(&c->port, buffer, count, got, &outcome);
    if (r == PFC_ERR_BUSY)
        return -16;
    if (r != 0)
        return -25;
    // Idle and done both count as success, and the caller takes the byte count from got. Pending
    // gives -16, the code this driver uses for "not finished yet".
    switch (outcome) {
    case PFC_IDLE:
    case PFC_DONE: return 0;
    case PFC_PENDING: return -16;
    case PFC_TIMEOUT: return PFPT_ERR_TIMEOUT;
    default: return PFPT_ERR_FAILED;
    }
}

// ---- sequence steps ----

std::int32_t setSendData(PfptExii7720scContext* c)
{
    // Takes the next command off the queue and starts sending it. On any failure the state machine
    // ends the sequence and resets the queue, so the entry popped here need not be put back.
    PfcQueueEntry entry{};
    if (pfcQueuePop(&c->queue, &entry) != 0) {
        TOUCH_DEBUG(s_updateDebug, "Error: get send cmd.\n");
        return PFC_QUEUE_EMPTY;
    }
    if (checkPortStatus(c) != 0) {
        TOUCH_DEBUG(s_updateDebug, "Error: send start update.\n");
        return PFPT_ERR_UPDATE;
    }
    const std::uint32_t length = entry.length <= sizeof c->command ? entry.length : sizeof c->command;
    // The copy in the context outlives the send: commandIs() compares against it later to choose
    // the parser for the reply.
    std::memcpy(c->command, entry.data, length);
    c->commandLength = length;
    if (sendCommand(c, c->command, c->commandLength) != 0) {
        TOUCH_DEBUG(s_updateDebug, "Error: set cmd.\n");
        return PFPT_ERR_QUEUE;
    }
    return 0;
}

std::int32_t sending(PfptExii7720scContext* c)
{
    // Slot 1 of serialResult holds the outcome of the send. A send time-out also makes
    // checkPortStatus fail, so it is let through here and reported as a time-out by the switch
    // rather than as an update error.
    if (checkPortStatus(c) < 0 && c->serialResult[1] != PFC_TIMEOUT) {
        TOUCH_DEBUG(s_updateDebug, "Error: send busy update.\n");
        return PFPT_ERR_UPDATE;
    }
    switch (c->serialResult[1]) {
    case PFC_DONE: return 0;
    case PFC_TIMEOUT: return PFPT_ERR_TIMEOUT;
    default: return -16;
    }
}

std::int32_t getRecvData(PfptExii7720scContext* c)
{
    if (checkPortStatus(c) != 0) {
        TOUCH_DEBUG(s_updateDebug, "Error: recv busy update.\n");
        return PFPT_ERR_UPDATE;
    }
    PfcLineStatus status{};
    status.size = PFC_LINE_STATUS_SIZE;
    pfcGetLineStatus(&c->port, &status);
    // Puts the unparsed rest of the previous read in front, so that a reply split over two reads
    // is seen whole. With 3 bytes carried, new data starts at offset 3 and the room shrinks by 3.
    std::memcpy(c->received, c->carried, c->carriedLength);
    std::uint32_t room = PFPT_RECV_BUFFER - c->carriedLength;
    std::uint32_t want = status.inQueue < room ? status.inQueue : room;
    std::uint32_t got = 0;
    if (recvBytes(c, c->received + c->carriedLength, want, &got) != 0) {
        TOUCH_DEBUG(s_updateDebug, "Error: recv data.\n");
        return -25;
    }
    c->receivedLength = c->carriedLength + got;
    return 0;
}

// Compares SOH and two letters, so it suits two-letter commands only. The length test keeps a
// cleared command buffer from being compared.
bool commandIs(const PfptExii7720scContext* c, const char* letters)
{
    std::uint8_t reference[8];
    buildCommand(letters, reference, sizeof reference);
    return c->commandLength >= 3 && std::memcmp(c->command, reference, 3) == 0;
}

// SOH text CR at p, the CR within 63 bytes; true with p moved to the CR.
bool tryTextReply(const PfptExii7720scContext* c, std::uint32_t& p, char* text, std::uint32_t& length)
{
    // The longest text is 62 characters, which leaves a NUL in the 64-byte field. For SOH 'A' 'B'
    // CR at p = 0 the CR is found at k = 3, the length is 2 and p becomes 3. Without a CR nothing
    // changes, and the bytes wait for more data.
    for (std::uint32_t k = 1; k <= 63 && p + k < c->receivedLength; ++k) {
        if (c->received[p + k] == CR) {
            length = k - 1;
            std::memset(text, 0, 64);
            std::memcpy(text, c->received + p + 1, length);
            p += k;
            return true;
        }
    }
    return false;
}

// Reads SOH, one digit, CR. The digits are remapped: '0' gives 1, '1' gives 0 and '2' gives 2.
// Another character counts as a reply too and gives 0.
bool tryConditionReply(PfptExii7720scContext* c, std::uint32_t& p)
{
    if (p + 2 >= c->receivedLength || c->received[p + 2] != CR)
        return false;
    switch (c->received[p + 1]) {
    case '0': c->deviceCondition = 1; break;
    case '1': c->deviceCondition = 0; break;
    case '2': c->deviceCondition = 2; break;
    default: c->deviceCondition = 0; break;
    }
    p += 2;
    return true;
}

// SOH '0'/'1' CR. Leaves the verdict in the result; true only for '0' or '1'.
bool tryResultReply(PfptExii7720scContext* c, std::uint32_t& p)
{
    // An incomplete reply leaves the result at busy, and p does not move, so the same bytes can be
    // tried again after the next read.
    if (p + 2 >= c->receivedLength || c->received[p + 2] != CR) {
        c->result = PFPT_RESULT_BUSY;
        return false;
    }
    const std::uint8_t verdict = c->received[p + 1];
    if (verdict == '0')
        c->result = PFPT_RESULT_DONE;
    else if (verdict == '1')
        c->result = 4;
    else {
        c->result = PFPT_RESULT_FAILED;
        return false;
    }
    TOUCH_DEBUG(s_replyDebug, "result reply %c\n", verdict);
    p += 2;
    return true;
}

// Decodes a five-byte report: a header, then x and y as two seven-bit halves each, low half first.
// C0 05 02 10 01 gives x = 2 * 128 + 5 = 261 and y = 1 * 128 + 16 = 144.
bool tryCoordinate(PfptExii7720scContext* c, std::uint32_t& p)
{
    if (p + 4 >= c->receivedLength)
        return false;
    const std::uint8_t* r = c->received + p;
    // A top bit inside the payload means a new header came early. Refusing the report lets the
    // scan move on by one byte and pick up again at that header.
    for (int i = 1; i < 5; ++i)
        if (r[i] & 0x80)
            return false; // a report's payload is seven bits a byte
    PfptwCoord coord{};
    // Bit 0x40 means the pen is down. The first such report is a touch beginning and later ones
    // continue it until a release. penDown is kept in the context, so a touch may span several
    // reads.
    if (r[0] & 0x40) {
        coord.state = c->penDown ? PFPTW_TOUCH_CONTINUES : PFPTW_TOUCH_BEGAN;
        c->penDown = 1;
    } else {
        coord.state = PFPTW_TOUCH_RELEASED;
        c->penDown = 0;
    }
    coord.x = std::int32_t((std::uint32_t(r[2]) << 7) | r[1]);
    coord.y = std::int32_t((std::uint32_t(r[4]) << 7) | r[3]);
    // When the caller's buffer is full the sample is dropped, but the report is still consumed and
    // the pen state stays current.
    if (c->coords != nullptr && c->coordCount < c->coordCapacity)
        c->coords[c->coordCount++] = coord;
    p += 4;
    return true;
}

// Scans the buffer for replies and reports. Returns 0 if at least one was recognised and -16 if
// more data is needed.
std::int32_t analyzeRecvData(PfptExii7720scContext* c)
{
    // The count covers one pass only: each pass writes from the start of the caller's buffer
    // again.
    c->coordCount = 0;
    if (c->receivedLength == 0)
        return -16;
    std::uint32_t used = 0; // bytes up to and including the last recognised element
    bool any = false;
    // Each parser leaves p on the last byte of its element, and the loop's increment steps past
    // it. Unrecognised bytes are skipped one at a time.
    for (std::uint32_t p = 0; p < c->receivedLength; ++p) {
        bool recognised = false;
        if (c->received[p] == SOH) {
            if (commandIs(c, "NM"))
                recognised = tryTextReply(c, p, c->name, c->nameLength);
            else if (commandIs(c, "OI"))
                recognised = tryTextReply(c, p, c->identity, c->identityLength);
            else if (commandIs(c, "UV"))
                recognised = tryTextReply(c, p, c->third, c->thirdLength);
            else if (commandIs(c, "DX"))
                recognised = tryConditionReply(c, p);
            // Commands without a parser of their own, such as "FT", "R", "Z" and the port setting,
            // are answered by a one-digit result. The same form is the fallback when a specific
            // parser finds no match.
            if (!recognised && c->commandLength != 0)
                recognised = tryResultReply(c, p);
        }
        if (!recognised && (c->received[p] & 0x80) != 0)
            recognised = tryCoordinate(c, p);
        if (recognised) {
            any = true;
            used = p + 1;
        }
    }
    // Only what follows the last recognised element is kept. With two reports and 2 more bytes in
    // a 12-byte read, used is 10 and 2 bytes are carried; unknown bytes before used are dropped.
    std::uint32_t rest = c->receivedLength - used;
    // A buffer full of bytes that never formed a reply would otherwise be carried
    // over for ever and block every further read: keep only its tail.
    if (rest == PFPT_RECV_BUFFER)
        rest = 64;
    // The 64-byte tail is enough for the longest text reply: SOH, 62 characters and CR.
    std::memmove(c->carried, c->received + c->receivedLength - rest, rest);
    c->carriedLength = rest;
    c->receivedLength = 0;
    return any ? 0 : -16;
}

std::int32_t receiving(PfptExii7720scContext* c)
{
    if (getRecvData(c) != 0) {
        TOUCH_DEBUG(s_updateDebug, "Error: recv data.\n");
        return PFPT_ERR_FAILED;
    }
    const std::int32_t r = analyzeRecvData(c);
    // -16 is passed on so that the state machine keeps waiting; other errors become one failure
    // code.
    if (r == 0 || r == -16)
        return r;
    return PFPT_ERR_FAILED;
}

// The port-change flag is deliberately not cleared: the next Update needs it to know that the host
// port must go back to the active settings.
std::int32_t resetSequence(PfptExii7720scContext* c)
{
    std::int32_t r = 0;
    if (!resetQueue(c)) {
        TOUCH_DEBUG(s_updateDebug, "Error: setup cmd queue.\n");
        r = PFPT_ERR_QUEUE;
    }
    comDataReset(c);
    c->flags &= ~(PFPT_FLAG_SEQUENCE | PFPT_FLAG_SETUP);
    return r;
}

// The reset comes first, and the state set here makes the next Update take the recovery branch of
// stepStateMachine.
void endFailed(PfptExii7720scContext* c, std::int32_t state, std::int32_t result)
{
    resetSequence(c);
    c->state = state;
    c->result = result;
}

// Runs until it has to wait or a stage has ended. "continue" enters the next state within the same
// call; "return 0" leaves the rest to the next Update.
std::int32_t stepStateMachine(PfptExii7720scContext* c)
{
    for (;;) {
        switch (c->state) {
        case PFPT_STATE_IDLE:
            return 0;
        case PFPT_STATE_SEND:
            // The send time-out is measured from here; the receive stage restarts the clock in its
            // own start state.
            pfiTimerGet(&c->start);
            if (setSendData(c) != 0) {
                endFailed(c, PFPT_STATE_FAILED, PFPT_RESULT_NOT_SENT);
                return 0;
            }
            c->state = PFPT_STATE_SENDING;
            c->result = PFPT_RESULT_BUSY;
            continue;
        case PFPT_STATE_SENDING: {
            if (elapsedMs(c->start) > c->active.sendTimeout) {
                endFailed(c, PFPT_STATE_TIMEOUT, PFPT_RESULT_TIMEOUT);
                return 0;
            }
            const std::int32_t r = sending(c);
            if (r == -16)
                return 0;
            if (r == PFPT_ERR_TIMEOUT) {
                endFailed(c, PFPT_STATE_TIMEOUT, PFPT_RESULT_TIMEOUT);
                return 0;
            }
            if (r != 0) {
                endFailed(c, PFPT_STATE_FAILED, PFPT_RESULT_FAILED);
                return 0;
            }
            c->state = PFPT_STATE_RECV_START;
            return 0;
        }
        case PFPT_STATE_RECV_START:
            pfiTimerGet(&c->start);
            c->state = PFPT_STATE_RECEIVING;
            continue;
        case PFPT_STATE_RECEIVING: {
            // This limit also applies to waiting for coordinates: with no report inside
            // recvTimeout the state becomes timed out.
            if (elapsedMs(c->start) > c->active.recvTimeout) {
                endFailed(c, PFPT_STATE_TIMEOUT, PFPT_RESULT_TIMEOUT);
                return 0;
            }
            const std::int32_t r = receiving(c);
            if (r == -16)
                return 0;
            if (r != 0) {
                endFailed(c, PFPT_STATE_FAILED, PFPT_RESULT_FAILED);
                return 0;
            }
            // A sequence of several commands sends the next one only after the last was answered.
            // Setup passes here twice, before "OI" and before "FT".
            if (pfcQueueHasEntry(&c->queue)) {
                c->state = PFPT_STATE_SEND;
                c->result = PFPT_RESULT_BUSY;
                return 0;
            }
            // Only an answer received at the new settings makes them the active ones, to which a
            // later failure falls back.
            if (c->flags & PFPT_FLAG_PORT_CHANGE) {
                c->active = c->requested;
                c->flags &= ~PFPT_FLAG_PORT_CHANGE;
            }
            // Reached only after every command of the setup has been answered, so the name and
            // identity have both had their turn.
            if (c->flags & PFPT_FLAG_SETUP)
                c->flags |= PFPT_FLAG_INFO_VALID;
            c->flags &= ~(PFPT_FLAG_SEQUENCE | PFPT_FLAG_SETUP);
            c->state = PFPT_STATE_IDLE;
            c->result = PFPT_RESULT_DONE;
            return 0;
        }
        // The state itself is not changed, so later Updates come here again until a new request
        // sets another state. The port is restored once, because the flag is cleared below.
        default: {
            // Timed out (2) or failed (3 and anything else): the host port goes back to
            // the last confirmed settings.
            std::int32_t r = 0;
            resetQueue(c);
            comDataReset(c);
            if (c->flags & PFPT_FLAG_PORT_CHANGE) {
                if (pfcChangePortConfig(&c->port, &c->active) != 0) {
                    TOUCH_DEBUG(s_updateDebug, "Error: change port config.\n");
                    r = PFPT_ERR_PORT_CHANGE;
                }
            }
            c->flags &= ~(PFPT_FLAG_PORT_CHANGE | PFPT_FLAG_SEQUENCE | PFPT_FLAG_SETUP);
            // A time-out keeps its own result. For the others this replaces what endFailed stored,
            // so "not sent" can be read only until the next Update.
            if (c->state != PFPT_STATE_TIMEOUT)
                c->result = PFPT_RESULT_FAILED;
            return r;
        }
        }
    }
}

// Starts a one-command sequence.
std::int32_t startSingle(void* context, const char* letters)
{
    if (context == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    // The flag is dropped when the sequence completes or fails, so a caller has to keep calling
    // Update before it can start another request.
    if (c->flags & PFPT_FLAG_SEQUENCE)
        return PFPT_ERR_SEQUENCE;
    if (!resetQueue(c) || !pushCommand(c, letters))
        return PFPT_ERR_QUEUE;
    c->flags |= PFPT_FLAG_SEQUENCE;
    // Nothing is sent yet; the next Update does that.
    c->state = PFPT_STATE_SEND;
    return 0;
}

} // namespace

extern "C" {

void pfptExii7720scSetPortChangeWait(std::uint32_t milliseconds) { s_portChangeWaitMs = milliseconds; }

std::int32_t pfptExii7720scInit(void* context, PfcOpenFunc open, const PfcPortConfig* config)
{
    if (context == nullptr || config == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    if (pfcOpen(&c->port, config, open) != 0) {
        pfcClose(&c->port); // release what a half-finished open created
        return PFPT_ERR_OPEN;
    }
    // The port is already open at this point, so this and the following failure must close it
    // again.
    if (config->size != PFC_PORT_CONFIG_SIZE) {
        pfcClose(&c->port);
        return PFPT_ERR_VALUE;
    }
    c->active = *config;
    c->requested = *config;
    if (!resetQueue(c)) {
        pfcClose(&c->port);
        return PFPT_ERR_QUEUE;
    }
    // The initialisers are matched by position and must follow the member order of
    // PfptDriverTable.
    c->table = PfptDriverTable{pfptExii7720scInit,
                               pfptExii7720scExit,
                               pfptExii7720scSetup,
                               pfptExii7720scUpdate,
                               pfptExii7720scGetResult,
                               pfptExii7720scSetPortConfig,
                               pfptExii7720scGetPortConfig,
                               pfptExii7720scReset,
                               pfptExii7720scAck,
                               pfptExii7720scGetDeviceCondition,
                               pfptExii7720scGetDeviceInfo,
                               pfptExii7720scGetCoord,
                               pfptExii7720scGetCoordCount};
    // A plain assignment: flags from an earlier use, including valid device information, are
    // dropped.
    c->flags = PFPT_FLAG_INIT;
    return 0;
}

std::int32_t pfptExii7720scExit(void* context)
{
    if (context == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    // If closing fails the flags stay as they were, so the driver still counts as initialised.
    if (pfcClose(&c->port) != 0)
        return PFPT_ERR_CLOSE;
    c->flags = 0;
    return 0;
}

// Queues the name, identity and "FT" commands. Device information becomes available only when
// Updates have brought the sequence to idle.
std::int32_t pfptExii7720scSetup(void* context)
{
    if (context == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    if (c->flags & PFPT_FLAG_SEQUENCE)
        return PFPT_ERR_SEQUENCE;
    if (!resetQueue(c) || !pushCommand(c, "NM") || !pushCommand(c, "OI") || !pushCommand(c, "FT"))
        return PFPT_ERR_QUEUE;
    c->flags |= PFPT_FLAG_SEQUENCE | PFPT_FLAG_SETUP;
    c->state = PFPT_STATE_SEND;
    return 0;
}

std::int32_t pfptExii7720scUpdate(void* context, std::int32_t* state)
{
    if (context == nullptr || state == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    const std::int32_t r = stepStateMachine(c);
    *state = c->state;
    // A time-out or failure of a command shows in the state, with a return of 0. An error is
    // returned only when the host port could not be put back to its old settings.
    return r != 0 ? PFPT_ERR_UPDATE : 0;
}

std::int32_t pfptExii7720scGetResult(void* context, std::int32_t* result)
{
    if (context == nullptr || result == nullptr)
        return PFPT_ERR_ARGS;
    *result = ctxOf(context)->result;
    return 0;
}

// Sends the port command at the old settings, waits, switches the host port, then has the state
// machine send the same command again at the new settings as confirmation. The call blocks for the
// whole wait, and the change is final only after later Updates have received the answer.
std::int32_t pfptExii7720scSetPortConfig(void* context, const PfcPortConfig* config)
{
    if (context == nullptr || config == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    if (c->flags & PFPT_FLAG_SEQUENCE)
        return PFPT_ERR_SEQUENCE;
    if (!resetQueue(c))
        return PFPT_ERR_QUEUE;
    if (config->size != PFC_PORT_CONFIG_SIZE)
        return PFPT_ERR_VALUE;
    c->requested = *config;
    char letters[6];
    // The queued copy is the confirmation. The copy built below is sent directly, while both sides
    // still use the old settings.
    if (!buildPortCommand(c->requested, letters) || !pushCommand(c, letters))
        return PFPT_ERR_QUEUE;
    PfcQueueEntry entry{};
    entry.length = buildCommand(letters, entry.data, sizeof entry.data);
    if (checkPortStatus(c) != 0)
        return PFPT_ERR_UPDATE;
    std::memcpy(c->command, entry.data, entry.length);
    c->commandLength = entry.length;
    if (sendCommand(c, c->command, c->commandLength) != 0)
        return PFPT_ERR_SEND;
    checkPortStatus(c);
    // The host must not switch earlier: the command has to go out at the old settings and the
    // controller needs time to act on it.
    pfiTimerSleep(s_portChangeWaitMs);
    if (pfcChangePortConfig(&c->port, &c->requested) != 0)
        return PFPT_ERR_PORT_CHANGE;
    // The controller's answer at the old rate (or noise from the change) is not the confirmation: left
    // in the line, it would be read as the confirmation's answer, and that answer as the next request's.
    PurgeComm(c->port.port, PURGE_RXCLEAR);
    // Bytes carried over from the old settings would otherwise be put in front of the
    // confirmation's answer.
    c->carriedLength = 0;
    checkPortStatus(c);
    // With the port-change flag set, success copies requested to active and failure returns the
    // host port to active.
    c->flags |= PFPT_FLAG_PORT_CHANGE | PFPT_FLAG_SEQUENCE;
    c->state = PFPT_STATE_SEND;
    return 0;
}

std::int32_t pfptExii7720scGetPortConfig(void* context, PfcPortConfig* config)
{
    if (context == nullptr || config == nullptr)
        return PFPT_ERR_ARGS;
    // The caller must fill in size before the call. What comes back is the last confirmed
    // configuration, not one still being changed.
    if (config->size != PFC_PORT_CONFIG_SIZE)
        return PFPT_ERR_VALUE;
    *config = ctxOf(context)->active;
    return 0;
}

std::int32_t pfptExii7720scReset(void* context) { return startSingle(context, "R"); }

std::int32_t pfptExii7720scAck(void* context) { return startSingle(context, "Z"); }

std::int32_t pfptExii7720scGetDeviceCondition(void* context, std::int32_t* condition)
{
    if (context == nullptr || condition == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    std::int32_t r = startSingle(context, "DX");
    if (r == 0) {
        // Blocks and drives the state machine itself, with no sleep between steps; the send and
        // receive time-outs end the wait. After a failure, recovery is left to the caller's next
        // Update.
        for (;;) {
            std::int32_t state = 0;
            if (pfptExii7720scUpdate(context, &state) != 0) {
                r = PFPT_ERR_UPDATE;
                break;
            }
            if (state == PFPT_STATE_IDLE)
                break;
            if (state == PFPT_STATE_TIMEOUT) {
                r = PFPT_ERR_TIMEOUT;
                break;
            }
            if (state == PFPT_STATE_FAILED) {
                r = PFPT_ERR_FAILED;
                break;
            }
        }
    }
    *condition = c->deviceCondition;
    // The condition is written on failure as well and is then the last known one, so the return
    // value has to be checked first.
    return r;
}

std::int32_t pfptExii7720scGetDeviceInfo(void* context, void* info)
{
    if (context == nullptr || info == nullptr)
        return PFPT_ERR_ARGS;
    PfptExii7720scContext* c = ctxOf(context);
    if ((c->flags & PFPT_FLAG_INFO_VALID) == 0)
        return PFPT_ERR_NO_DEVICE_INFO;
    char* out = static_cast<char*>(info);
    // The output has three text fields at offsets 0, 64 and 128. Clearing it first ends each
    // 63-byte copy with a NUL.
    std::memset(out, 0, PFPT_DEVICE_INFO_SIZE);
    std::memcpy(out, c->name, 63);
    std::memcpy(out + 64, c->identity, 63);
    const char* rev = std::strstr(c->name, "Rev ");
    // The revision is the text after "Rev " in the name: "ABCDEF Rev 3.0" has the minimum 14
    // characters and gives "3.0". On failure the name and identity are already filled in.
    if (std::strlen(c->name) < 14 || rev == nullptr)
        return PFPT_ERR_DEVICE_INFO;
    std::strncpy(out + 128, rev + 4, 63);
    return 0;
}

std::int32_t pfptExii7720scGetCoord(void* context, PfptwCoord* buffer, std::uint32_t capacity)
{
    if (context == nullptr || buffer == nullptr)
        return PFPT_ERR_ARGS;
    if (capacity == 0)
        return PFPT_ERR_VALUE;
    PfptExii7720scContext* c = ctxOf(context);
    if (c->flags & PFPT_FLAG_SEQUENCE)
        return PFPT_ERR_SEQUENCE;
    // The buffer is kept by pointer and filled by later Updates, so it must stay valid for as long
    // as reports may be decoded, or until another call replaces it.
    c->coords = buffer;
    c->coordCapacity = capacity;
    // Skips the send stage. The first pass that recognises something returns the state to idle, so
    // the next batch needs another call. No sequence flag is set, so a command may take over the
    // wait.
    c->state = PFPT_STATE_RECV_START;
    return 0;
}

std::int32_t pfptExii7720scGetCoordCount(void* context, std::uint32_t* count)
{
    if (context == nullptr || count == nullptr)
        return PFPT_ERR_ARGS;
    *count = ctxOf(context)->coordCount;
    return 0;
}

} // extern "C"
