// The touch panel object over the platform's touch wrapper, and the manager's connection sequence with baud fallback.
#include "cabinet/TouchPanelManager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "win32/Profile.h"

namespace app {

namespace {
// Updates in a row without coordinates, shared by every touch panel.
std::uint32_t s_noDataUpdates = 0;
} // namespace

// The first row holds the five x values and the second the five y values, so target 0 lies at
// (8172, 8326).
TouchCalibrationPoints TouchCalibrationPoints::defaults()
{
    return TouchCalibrationPoints{{8172, 4200, 12260, 15617, 839}, {8326, 12266, 15392, 4125, 1220}};
}

// ---- TouchpanelObject ----

TouchpanelObject::TouchpanelObject(std::int32_t port) : work(std::make_unique<Work>())
{
    std::memset(work.get(), 0, sizeof(Work));
    // The device prefix lets Windows open port numbers above 9 as well.
    name = "\\\\.\\COM" + std::to_string(port);
    config.size = PFC_PORT_CONFIG_SIZE;
    config.recvTimeout = 3000;
    config.sendTimeout = 3000;
    config.baudRate = kBaud9600;
    config.dataBits = 3; // eight data bits, one stop bit, no parity
    // The config borrows the characters of name, so the pointer must be taken again whenever name
    // changes.
    config.portName = name.c_str();
    const TouchCalibrationPoints d = TouchCalibrationPoints::defaults();
    for (int i = 0; i < 5; ++i)
        samples[i] = PfptwCoord{0, d.x[i], d.y[i], {0, 0}};
}

// The port is opened exclusively: an object that goes away closes it, so a new
// object (a rebuilt registry) can open it again.
TouchpanelObject::~TouchpanelObject()
{
    if (initialised)
        exit();
}

// Values are applied as they are read, so a return of -1 can leave some of them changed.
int TouchpanelObject::setConfig()
{
    std::error_code ec;
    const std::filesystem::path folder = iniFolder.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(iniFolder);
    if (ec)
        return -1;
    const std::string path = (folder / kIniFile).string();
    if (!std::filesystem::exists(path, ec))
        return -1;
    char text[8] = {};
    GetPrivateProfileStringA("PORT_CONFIG", "port", "error", text, 5, path.c_str());
    if (std::strcmp(text, "error") != 0) {
        std::memcpy(configPort, text, sizeof configPort);
        configPort[4] = 0;
        portFromConfig = 1;
        name = configPort;
        config.portName = name.c_str();
    }
    // A marker that stands for an absent key, so that 0 and ordinary negative numbers remain
    // usable values.
    constexpr int kMissing = -0x7FFFFFFF;
    auto read = [&](const char* key, std::int32_t& out) {
        const int v = int(GetPrivateProfileIntA("CALIBRATION", key, kMissing, path.c_str()));
        if (v == kMissing) {
            std::printf("ERROR: Get config %s.\n", key);
            return false;
        }
        out = v;
        return true;
    };
    std::int32_t v = 0;
    // A missing screen size keeps the current one and the read goes on, whereas a missing sample
    // coordinate ends it with -1.
    if (read("horizon", v))
        width = std::uint32_t(v);
    if (read("vertical", v))
        height = std::uint32_t(v);
    for (int i = 0; i < 5; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "sampling_coord_%d_x", i);
        if (!read(key, samples[i].x))
            return -1;
        std::snprintf(key, sizeof key, "sampling_coord_%d_y", i);
        if (!read(key, samples[i].y))
            return -1;
    }
    return 0;
}

// Opens the port at the given baud code. The code stays in the config even when opening fails, so
// baudCode() reports the last rate asked for.
int TouchpanelObject::init(std::uint32_t baudCode)
{
    if (initialised)
        return -4;
    // The result is ignored, so the port is opened without an ini file too. Each init() reads the
    // file again and may replace the samples, which is why the manager sets its own calibration
    // afterwards.
    setConfig();
    config.baudRate = baudCode;
    config.portName = name.c_str();
    ackPending = 0;
    ackErrors = 0;
    errorLatched = 0;
    const std::int32_t r = pfptwInit(work->bytes, pfptExii7720scInit, pfcRs232cOpen, &config);
    lastResult = r;
    if (r != 0)
        return -1;
    initialised = 1;
    const PfptwCalibration cal{samples, width, height, marginWidth, marginHeight, 5};
    pfptwSetCalibration(work->bytes, &cal);
    return 0;
}

int TouchpanelObject::exit()
{
    if (!initialised)
        return -4;
    // Cleared before the wrapper is called: even if closing fails, init() may be tried again and
    // the destructor does not close a second time.
    initialised = 0;
    return pfptwExit(work->bytes) == 0 ? 0 : -1;
}

// Advances the wrapper and turns its command status into 0, -1 or -2. Requests only start a
// command; their outcome is learned here.
int TouchpanelObject::update()
{
    std::int32_t state = 0;
    if (pfptwUpdate(work->bytes, &state) != 0 || pfptwGetResult(work->bytes, &commandStatus) != 0)
        return -1;
    switch (commandStatus) {
    case PFPT_RESULT_DONE:
        // Only a command that finishes with an ack pending clears the count of failed acks.
        if (ackPending) {
            ackErrors = 0;
            ackPending = 0;
        }
        errorLatched = 0;
        return 0;
    case PFPT_RESULT_FAILED:
    case PFPT_RESULT_TIMEOUT:
        // While the latch is set, further failure statuses return 0, so a run of failures is
        // reported once at most. A finished command or init() releases the latch.
        if (errorLatched)
            return 0;
        errorLatched = 1;
        if (!ackPending)
            return -1;
        ++ackErrors;
        ackPending = 0;
        // The first two failed acks return 0 and the third returns -1. The count runs on until an
        // ack succeeds or the port is initialised again.
        return ackErrors < 3 ? 0 : -1;
    case PFPT_RESULT_BUSY:
        return -2;
    default:
        return -1;
    }
}

int TouchpanelObject::changeBaudrate(std::uint32_t baudCode)
{
    // The change is made on a copy, so config and baudCode() keep the old rate if the wrapper
    // refuses the new one.
    PfcPortConfig next = config;
    next.baudRate = baudCode;
    const std::int32_t r = pfptwSetPortConfig(work->bytes, &next);
    lastResult = r;
    if (r != 0)
        return -1;
    config = next;
    return 0;
}

int TouchpanelObject::setCalibration(const TouchCalibrationPoints& points)
{
    // The samples are replaced before the wrapper is told, and stay replaced if it refuses them.
    for (int i = 0; i < 5; ++i)
        samples[i] = PfptwCoord{0, points.x[i], points.y[i], {0, 0}};
    const PfptwCalibration cal{samples, width, height, marginWidth, marginHeight, 5};
    return pfptwSetCalibration(work->bytes, &cal) == 0 ? 0 : -1;
}

int TouchpanelObject::requestSetup() { return pfptwSetup(work->bytes) == 0 ? 0 : -1; }

int TouchpanelObject::requestAck()
{
    if (pfptwAck(work->bytes) != 0)
        return -1;
    // Set only for an accepted request; it lets update() tell a failed ack from any other failure.
    ackPending = 1;
    return 0;
}

std::uint32_t TouchpanelObject::getCoordCount()
{
    std::uint32_t count = 0;
    // A failed call counts as no reports.
    return pfptwGetCoordCount(work->bytes, &count) == 0 ? count : 0;
}

const PfptwCoord* TouchpanelObject::getCoordPointer()
{
    PfptwCoord* p = nullptr;
    return pfptwGetCorrectCoord(work->bytes, &p) == 0 ? p : nullptr;
}

const PfptwCoord* TouchpanelObject::getCoordPointerRaw()
{
    // The pointer starts as null and the call's result is not checked, so null is returned if the
    // call sets nothing.
    PfptwCoord* p = nullptr;
    pfptwGetCoord(work->bytes, &p);
    return p;
}

// ---- TouchPanelManager ----

TouchPanelManager::TouchPanelManager(std::int32_t port, BoardErrorSink& errorSink,
                                     const TouchCalibrationPoints* points, std::int32_t width, std::int32_t height,
                                     BoardClock clockFn)
    : errors(errorSink),
      clock(clockFn ? clockFn : systemBoardClock),
      screenWidth(width),
      screenHeight(height),
      calibration(points ? *points : TouchCalibrationPoints::defaults()),
      device(std::make_unique<TouchpanelObject>(port))
{
    // Port 0 leaves the device unopened here. The result of init() is not checked; the connection
    // moves past Ack only when update() returns 0.
    if (port != 0) {
        device->init(TouchpanelObject::kBaud9600);
        device->setCalibration(calibration);
    }
}

TouchPanelManager::~TouchPanelManager() = default;

void TouchPanelManager::setCalibrationPoints(const TouchCalibrationPoints& points)
{
    // The copy is kept because the Reinit step sets it again after reopening the port.
    calibration = points;
    device->setCalibration(points);
}

// A reply can be read an update or two after its request at the earliest: a wait times out only once its
// time has passed and the updates that could have read the reply have run, so slow frames never make the
// panel look dead.
bool TouchPanelManager::timedOut(std::uint32_t now, std::uint32_t ms) const
{
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x2F8 gives 1016
    // ms.
    return now - stepTime >= ms && stepFrames >= kReplyUpdates;
}

void TouchPanelManager::goTo(Step next)
{
    // Only a real change makes update() reset stepFrames, which is what runs the entry code of the
    // next step.
    if (next != step)
        stepChanged = true;
    step = next;
}

void TouchPanelManager::retry()
{
    // The first time-out reopens the port and a second in a row gives up. An answered ack or
    // setup, or entering Start, sets the count back to 0.
    if (++retries >= 2) {
        errorCode = 1;
        return;
    }
    // The move to 19200 can be made once per manager, as nothing refills the count.
    if (baudSwitchesLeft != 0) {
        if (baudRate == 9600) {
            baudRate = 19200;
            --baudSwitchesLeft;
        } else {
            baudRate = 9600;
        }
    }
    goTo(Reinit);
}

void TouchPanelManager::readCoordinates()
{
    // The raw pointer is fetched last, and even when the count is 0, because that call also asks
    // for the next batch.
    const std::uint32_t count = device->getCoordCount();
    list = device->getCoordPointer();
    rawList = device->getCoordPointerRaw();
    if (count == 0)
        return;
    // Far more than a player can tap between two frames; beyond it the newest reports are dropped.
    for (std::uint32_t i = 0; i < count && reports.size() < kMaxReports; ++i)
        reports.push_back(Report{list ? list[i] : PfptwCoord{}, rawList ? rawList[i] : PfptwCoord{}, list != nullptr,
                                 rawList != nullptr});
    newData = 1;
}

namespace {

bool isDown(const PfptwCoord& c) { return c.state == PFPTW_TOUCH_CONTINUES || c.state == PFPTW_TOUCH_BEGAN; }

// A report that begins a touch: pressed while none is held, or the controller's own begin.
bool begins(const PfptwCoord& c, std::uint8_t on) { return c.state == PFPTW_TOUCH_BEGAN || (isDown(c) && !on); }

// Whether the report would give a second start or a second end in this update.
bool second(const PfptwCoord& c, std::uint8_t on, std::uint8_t started, std::uint8_t ended)
{
    // A begin during a held touch counts as an end too, since apply() closes the old touch before
    // starting the new one.
    const bool ends = on && (begins(c, on) || c.state == PFPTW_TOUCH_RELEASED);
    return (started && begins(c, on)) || (ended && ends);
}

void apply(const PfptwCoord& c, PfptwCoord& last, std::uint8_t& on, std::uint8_t& started, std::uint8_t& ended)
{
    // The position follows each report taken, including a release or one that changes no flag.
    last = c;
    if (begins(c, on)) {
        if (on)
            ended = 1; // a begin without the release before it: that touch is over
        started = 1;
        on = 1;
    } else if (c.state == PFPTW_TOUCH_RELEASED && on) {
        ended = 1;
        on = 0;
    }
}

} // namespace

// Every press and release the panel reported counts, however many arrived since the last update: the
// reports are taken in order up to a second touch start or end, which waits for the next update. A touch
// whose reports stop is held for two more updates and ends in the third.
void TouchPanelManager::takeReports()
{
    // The start and end flags last for a single update, so callers must read them before the next
    // one.
    touchStarted = rawTouchStarted = touchEnded = rawTouchEnded = 0;
    std::size_t used = 0;
    for (; used < reports.size(); ++used) {
        const Report& r = reports[used];
        // Both halves of a report are taken together or not at all, which keeps the calibrated and
        // raw touches in step. With nothing held, begin, release, begin yields a start and an end
        // now, and the last begin waits for the next update.
        if ((r.hasCalibrated && second(r.calibrated, touching, touchStarted, touchEnded)) ||
            (r.hasRaw && second(r.raw, rawTouching, rawTouchStarted, rawTouchEnded)))
            break;
        if (r.hasCalibrated)
            apply(r.calibrated, touch, touching, touchStarted, touchEnded);
        if (r.hasRaw)
            apply(r.raw, rawTouch, rawTouching, rawTouchStarted, rawTouchEnded);
    }
    reports.erase(reports.begin(), reports.begin() + std::ptrdiff_t(used));
    // The first queued report is never held back, as the flags were just cleared, so 0 here means
    // the queue was empty.
    if (used != 0) {
        s_noDataUpdates = 0;
        return;
    }
    if (++s_noDataUpdates >= 3) {
        // Only a touch that is still held gives an end, so later empty updates do not repeat it.
        touchEnded = touching;
        rawTouchEnded = rawTouching;
        touching = 0;
        rawTouching = 0;
    }
}

// Performs one pass of the current connection step, then turns queued reports into touch flags.
// The usual path is Start, Ack, Setup, Running, with WaitAck visited at intervals to check that
// the panel still answers.
void TouchPanelManager::update()
{
    // An error noted in one update is raised at the start of the next, and the connection begins
    // again from Start in that same pass.
    if (errorCode != 0) {
        errors.raiseError(errorCode == 1 ? kRowTimeout : kRowError);
        errorCode = 0;
        step = Start;
        stepFrames = 0;
    }
    newData = 0;
    stepChanged = false;
    const std::uint32_t now = clock();
    // True in the first update of a step, which is when its request is sent and its timer set.
    const bool entry = stepFrames == 0;
    switch (step) {
    case Start:
        if (entry) {
            stepTime = now;
            retries = 0;
        }
        device->update();
        // No reply is awaited here, so elapsed time alone decides.
        if (now - stepTime >= 3000)
            goTo(Ack);
        break;
    case Reinit:
        if (entry) {
            stepTime = now;
            // The port must be closed first, because init() refuses an object that is already
            // initialised.
            device->exit();
            device->init(baudRate == 9600 ? TouchpanelObject::kBaud9600 : TouchpanelObject::kBaud19200);
            device->setCalibration(calibration);
        }
        device->update();
        if (now - stepTime >= 1000)
            goTo(Ack);
        break;
    case Ack: {
        if (entry) {
            stepTime = now;
            device->requestAck();
        }
        if (device->update() == 0) {
            retries = 0;
            // An answer at 19200 shows the panel is alive, so it is moved to 9600 and the port
            // reopened at that rate. After a silent first ack the path is Reinit at 19200, Ack,
            // Reinit at 9600, Ack, Setup.
            if (device->baudCode() != TouchpanelObject::kBaud9600) {
                baudRate = 9600;
                device->changeBaudrate(TouchpanelObject::kBaud9600);
                goTo(Reinit);
            } else {
                goTo(Setup);
            }
        } else if (timedOut(now, 1000)) {
            retry();
        }
        break;
    }
    case Setup:
        if (entry) {
            stepTime = now;
            device->requestSetup();
        }
        if (device->update() == 0) {
            retries = 0;
            goTo(Running);
        } else if (timedOut(now, 1000)) {
            retry();
        }
        break;
    case Running: {
        if (entry)
            stepTime = now;
        const int r = device->update();
        // A busy result (-2) neither reads coordinates nor counts as an error.
        if (r == 0)
            readCoordinates();
        else if (r == -1)
            errorCode = 2;
        if (r != -1 && now - stepTime >= 3000) {
            device->requestAck();
            // WaitAck has no entry code, so its time-out is measured from this value.
            stepTime = now;
            goTo(WaitAck);
        }
        break;
    }
    case WaitAck: {
        const int r = device->update();
        if (r == 0) {
            readCoordinates();
            // Entering Running restarts the three seconds until the next ack.
            goTo(Running);
        } else if (r == -1) {
            errorCode = 2;
        } else if (timedOut(now, 1000)) {
            // A silent panel is reported at once here, without the retries used while connecting.
            errorCode = 1;
        }
        break;
    }
    }

    // Runs in every step, so queued reports drain and a held touch ends even while the connection
    // is being rebuilt.
    takeReports();

    ++stepFrames;
    // The reset follows the increment, so the next update sees 0 and treats the new step as just
    // entered.
    if (stepChanged)
        stepFrames = 0;
}

} // namespace app
