// The touch-panel wrapper: forwards to the driver table, keeps the coordinate arrays and the five-point calibration.
#include "platform/PfTouch.h"

#include <cstddef>
#include <cstring>

namespace {

int s_wrapperDebug = 0;

// A macro rather than a function, so that __func__ and __LINE__ name the place of use. The
// arguments are not evaluated while the level is below 1, so they must not carry side effects the
// code relies on.
#define PTW_DEBUG(...)                                                     \
    do {                                                                   \
        if (s_wrapperDebug >= 1)                                           \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

// Separate bits in WrapperPart::flags. The calibrated bit is added on top of the init bit, and a
// successful pfptwExit clears both together.
enum : std::uint32_t { kWrapperInit = 1, kWrapperCalibrated = 4 };

// The wrapper's own state, kept in the caller's context block beside the driver's, so one pointer
// serves both layers. The driver fills raw, pfptwGetCoordCount sets how many entries count,
// pfptwSetCalibration derives the two fits, and pfptwGetCorrectCoord combines these into
// corrected.
struct WrapperPart {
    // Callers receive pointers into this array and into corrected, so the contents change under
    // them with later calls and last no longer than the block.
    PfptwCoord raw[PFPTW_COORD_CAPACITY];
    PfptwCoord corrected[PFPTW_COORD_CAPACITY];
    // The calibration samples sorted by target for each axis separately, so one entry can hold the
    // x of one touch and the y of another.
    PfptwCoord samples[5];
    PfptwCalibration calibration;
    // Slope and intercept are integers in thousandths: a slope of 2000 doubles the controller
    // value.
    PfptwLinearFit fitX;
    PfptwLinearFit fitY;
    // Kept at or below PFPTW_COORD_CAPACITY by pfptwGetCoordCount, the one place that refreshes
    // it.
    std::uint32_t coordCount;
    std::uint32_t flags;
};

// The wrapper's part sits at the end of the block, after whatever the driver keeps.
constexpr std::size_t kWrapperOffset = (PFPTW_CONTEXT_SIZE - sizeof(WrapperPart)) & ~std::size_t(7);
// The driver's state grows from the front of the block and the wrapper's part is fixed near the
// end. Without this check, a larger driver context would overwrite the wrapper's flags and arrays
// unnoticed.
static_assert(sizeof(PfptExii7720scContext) <= kWrapperOffset, "the driver's state must fit before the wrapper's");

WrapperPart* wrapperOf(void* context)
{
    return reinterpret_cast<WrapperPart*>(static_cast<unsigned char*>(context) + kWrapperOffset);
}
const WrapperPart* wrapperOf(const void* context)
{
    return reinterpret_cast<const WrapperPart*>(static_cast<const unsigned char*>(context) + kWrapperOffset);
}
// The driver's function table must be the first thing in the block, since the context pointer
// itself is read as the table.
const PfptDriverTable* driverOf(void* context) { return static_cast<const PfptDriverTable*>(context); }

constexpr std::int32_t kMaxCalibrationValue = 0xFFFFFF; // samples and resolutions from the ini

// Least squares over five (controller, target) pairs, in thousandths.
bool fitAxis(const std::int32_t c[5], const std::int32_t t[5], PfptwLinearFit& out)
{
    constexpr std::int64_t n = 5;
    std::int64_t sc = 0, st = 0, scc = 0, sct = 0;
    for (int i = 0; i < 5; ++i) {
        sc += c[i];
        st += t[i];
        scc += std::int64_t(c[i]) * c[i];
        sct += std::int64_t(c[i]) * t[i];
    }
    // This is n times the sum of squared deviations from the mean, so it is zero exactly when all
    // five controller values are equal.
    const std::int64_t d = n * scc - sc * sc;
    if (d == 0)
        return false;
    // Scaling by 1000 comes before the division, otherwise the fraction of the slope would be
    // lost.
    out.slope = ((n * sct - sc * st) * 1000) / d;
    out.intercept = ((scc * st - sc * sct) * 1000) / d;
    return true;
}

} // namespace

// Returns from the calling function, so it fits only functions that return an error code. The null
// test has to come first because the flag test reads through the pointer.
#define PTW_CHECK(context)                                                 \
    if ((context) == nullptr) {                                            \
        PTW_DEBUG("Error: invalid args pointer.\n");                       \
        return PFPTW_ERR_ARGS;                                             \
    }                                                                      \
    if ((wrapperOf(context)->flags & kWrapperInit) == 0) {                 \
        PTW_DEBUG("Error: uninit.\n");                                     \
        return PFPTW_ERR_UNINIT;                                           \
    }

// A driver may leave table entries null, and this turns such a gap into an error code instead of a
// call through null. Use it after PTW_CHECK, because the table holds nothing usable before a
// successful init. The text must be a string literal, as it is joined to its neighbours at compile
// time.
#define PTW_ENTRY(context, entry, text)                                    \
    if (driverOf(context)->entry == nullptr) {                             \
        PTW_DEBUG("Error: not exist " text " func.\n");                    \
        return PFPTW_ERR_NO_ENTRY;                                         \
    }

extern "C" {

// Clears the block, lets the driver install its table and state, then marks the wrapper ready. The
// init bit is read before the clearing, so a new block must arrive zeroed: a stray bit there would
// be taken for a running wrapper.
std::int32_t pfptwInit(void* context, PfptDriverInitFunc driverInit, PfcOpenFunc open, const PfcPortConfig* config)
{
    if (context == nullptr || driverInit == nullptr || open == nullptr || config == nullptr) {
        PTW_DEBUG("Error: invalid args pointer.\n");
        return PFPTW_ERR_ARGS;
    }
    if (wrapperOf(context)->flags & kWrapperInit) {
        PTW_DEBUG("Error: already init.\n");
        return PFPTW_ERR_ALREADY_INIT;
    }
    // Has to precede driverInit, which writes its table into this same block. It also drops the
    // coordinates and calibration of an earlier session.
    std::memset(context, 0, PFPTW_CONTEXT_SIZE);
    const std::int32_t r = driverInit(context, open, config);
    // The bit is set only on success, so after a failed driver init the other calls answer
    // "uninit" and pfptwInit may be tried again.
    if (r == 0)
        wrapperOf(context)->flags |= kWrapperInit;
    return r;
}

std::int32_t pfptwExit(void* context)
{
    PTW_CHECK(context);
    PTW_ENTRY(context, exit, "exit");
    const std::int32_t r = driverOf(context)->exit(context);
    // If the driver fails to exit, the flags stay, so the caller can call again. On success the
    // calibration goes too and must be set anew after the next init.
    if (r == 0)
        wrapperOf(context)->flags = 0;
    return r;
}

std::int32_t pfptwSetup(void* context)
{
    PTW_CHECK(context);
    PTW_ENTRY(context, setup, "setup");
    return driverOf(context)->setup(context);
}

// Passes the driver's progress out through state. After pfptwSetup or pfptwGetCoord the fuzz
// target calls this repeatedly until state reads idle, timeout or failed.
std::int32_t pfptwUpdate(void* context, std::int32_t* state)
{
    PTW_CHECK(context);
    if (state == nullptr)
        return PFPTW_ERR_ARGS;
    PTW_ENTRY(context, update, "update");
    return driverOf(context)->update(context, state);
}

std::int32_t pfptwGetResult(void* context, std::int32_t* result)
{
    PTW_CHECK(context);
    if (result == nullptr)
        return PFPTW_ERR_ARGS;
    PTW_ENTRY(context, getResult, "getResult");
    return driverOf(context)->getResult(context, result);
}

std::int32_t pfptwSetPortConfig(void* context, const PfcPortConfig* config)
{
    PTW_CHECK(context);
    if (config == nullptr)
        return PFPTW_ERR_ARGS;
    PTW_ENTRY(context, setPortConfig, "setPortConfig");
    return driverOf(context)->setPortConfig(context, config);
}

std::int32_t pfptwAck(void* context)
{
    PTW_CHECK(context);
    // A missing ack entry appears in the debug output under the word "reset".
    PTW_ENTRY(context, ack, "reset");
    return driverOf(context)->ack(context);
}

std::int32_t pfptwGetCoord(void* context, PfptwCoord** coords)
{
    // Both pointers are tested ahead of PTW_CHECK because coords is written before the init test,
    // so even an uninitialised context yields the array's address.
    if (context == nullptr || coords == nullptr) {
        PTW_DEBUG("Error: invalid args pointer.\n");
        return PFPTW_ERR_ARGS;
    }
    *coords = wrapperOf(context)->raw;
    PTW_CHECK(context);
    PTW_ENTRY(context, getCoord, "getCoord");
    // The driver gets the wrapper's array and its capacity. How many entries are valid comes
    // separately from pfptwGetCoordCount.
    return driverOf(context)->getCoord(context, wrapperOf(context)->raw, PFPTW_COORD_CAPACITY);
}

std::int32_t pfptwGetCoordCount(void* context, std::uint32_t* count)
{
    PTW_CHECK(context);
    if (count == nullptr)
        return PFPTW_ERR_ARGS;
    PTW_ENTRY(context, getCoordCount, "getCoordCount");
    WrapperPart* w = wrapperOf(context);
    // The driver writes straight into the stored count, which pfptwGetCorrectCoord later uses as
    // its loop bound, so it is capped before anyone reads it. The caller's count is filled even
    // when r reports an error.
    const std::int32_t r = driverOf(context)->getCoordCount(context, &w->coordCount);
    if (w->coordCount > PFPTW_COORD_CAPACITY)
        w->coordCount = PFPTW_COORD_CAPACITY;
    *count = w->coordCount;
    return r;
}

// Checks the input, sorts the five samples by target, fits each axis and stores the result. Input
// errors are reported before the init state, so a bad calibration gives the same code on an
// uninitialised context.
std::int32_t pfptwSetCalibration(void* context, const PfptwCalibration* calibration)
{
    if (context == nullptr || calibration == nullptr || calibration->samples == nullptr) {
        PTW_DEBUG("Error: invalid args pointer.\n");
        return PFPTW_ERR_ARGS;
    }
    const PfptwCalibration& in = *calibration;
    if (in.sampleCount != 5) {
        PTW_DEBUG("Error: invalid sample coord count.\n");
        return PFPTW_ERR_CALIBRATION_INPUT;
    }
    // Widened to 64 bits because a margin of 0x80000000 doubled in 32 bits would wrap to 0 and
    // pass. A margin of exactly half the width is accepted.
    if (std::uint64_t(in.marginWidth) * 2 > in.width) {
        PTW_DEBUG("Error: invalid margin width.\n");
        return PFPTW_ERR_CALIBRATION_INPUT;
    }
    if (std::uint64_t(in.marginHeight) * 2 > in.height) {
        PTW_DEBUG("Error: invalid margin height.\n");
        return PFPTW_ERR_CALIBRATION_INPUT;
    }
    // Zero must be refused here, since a width of 0 with a margin of 0 gets through the margin
    // test.
    if (in.width == 0 || in.height == 0 || in.width > kMaxCalibrationValue || in.height > kMaxCalibrationValue) {
        PTW_DEBUG("Error: invalid resolution.\n");
        return PFPTW_ERR_CALIBRATION_INPUT;
    }
    // The sums of squares are 64-bit; values within this bound keep them, and the
    // fit scaled by 1,000, far from overflowing.
    for (std::uint32_t i = 0; i < 5; ++i) {
        const PfptwCoord& p = in.samples[i];
        if (p.x < -kMaxCalibrationValue || p.x > kMaxCalibrationValue || p.y < -kMaxCalibrationValue ||
            p.y > kMaxCalibrationValue) {
            PTW_DEBUG("Error: invalid sample coord.\n");
            return PFPTW_ERR_CALIBRATION_INPUT;
        }
    }
    if ((wrapperOf(context)->flags & kWrapperInit) == 0) {
        PTW_DEBUG("Error: uninit.\n");
        return PFPTW_ERR_UNINIT;
    }
    WrapperPart* w = wrapperOf(context);
    const PfptwCoord* s = in.samples;
    // Sample copy re-ordered per axis: x by target mW, W/4, W/2, 3W/4, W-mW; y by
    // target mH, H/4, H/2, 3H/4, H-mH measured from the bottom edge.
    const int orderX[5] = {4, 1, 0, 2, 3};
    // Together the two tables give the touch order the caller must follow: sample 0 is the centre,
    // 1 is at W/4 and 3H/4 up, 2 at 3W/4 near the top margin, 3 at the right margin and H/4 up,
    // and 4 in the bottom left corner at both margins.
    const int orderY[5] = {4, 3, 0, 1, 2};
    std::int32_t cx[5], cy[5];
    for (int i = 0; i < 5; ++i) {
        cx[i] = s[orderX[i]].x;
        cy[i] = s[orderY[i]].y;
        w->samples[i] = PfptwCoord{0, cx[i], cy[i], {0, 0}};
    }
    w->calibration = in;
    // Points the stored calibration at the wrapper's own copy, so the caller's sample array need
    // not outlive this call.
    w->calibration.samples = w->samples;
    const std::int32_t W = std::int32_t(in.width), H = std::int32_t(in.height);
    const std::int32_t mW = std::int32_t(in.marginWidth), mH = std::int32_t(in.marginHeight);
    // With W = 1920 and mW = 100 the targets are 100, 480, 960, 1440 and 1820, in the same order
    // as cx.
    const std::int32_t tx[5] = {mW, W / 4, 2 * W / 4, 3 * W / 4, W - mW};
    const std::int32_t ty[5] = {mH, H / 4, 2 * H / 4, 3 * H / 4, H - mH};
    PfptwLinearFit fx{}, fy{};
    // Fails when all five samples share one x or one y. The fits go to locals first, so one axis
    // is never replaced without the other.
    if (!fitAxis(cx, tx, fx) || !fitAxis(cy, ty, fy)) {
        PTW_DEBUG("Error: invalid sample coord count.\n");
        return PFPTW_ERR_FIT;
    }
    w->fitX = fx;
    w->fitY = fy;
    w->flags |= kWrapperCalibrated;
    return 0;
}

// Converts the raw entries with the stored fits. Call pfptwGetCoordCount first: the loop uses the
// count saved there, and with a count of zero the call succeeds without converting anything.
std::int32_t pfptwGetCorrectCoord(void* context, PfptwCoord** coords)
{
    if (context == nullptr || coords == nullptr) {
        PTW_DEBUG("Error: invalid args pointer.\n");
        return PFPTW_ERR_ARGS;
    }
    WrapperPart* w = wrapperOf(context);
    *coords = w->corrected;
    PTW_CHECK(context);
    if ((w->flags & kWrapperCalibrated) == 0) {
        PTW_DEBUG("Error: unset calibration.\n");
        return PFPTW_ERR_NOT_CALIBRATED;
    }
    const std::int64_t H = w->calibration.height;
    for (std::uint32_t i = 0; i < w->coordCount && i < PFPTW_COORD_CAPACITY; ++i) {
        const PfptwCoord& r = w->raw[i];
        PfptwCoord& c = w->corrected[i];
        c.state = r.state;
        c.reserved[0] = r.reserved[0];
        c.reserved[1] = r.reserved[1];
        // The product is formed in 64 bits before the thousandths are divided away. With slope
        // 2000 and intercept 5000, a raw value of 20 gives 45000 / 1000 = 45.
        c.x = std::int32_t((std::int64_t(r.x) * w->fitX.slope + w->fitX.intercept) / 1000);
        // The y fit measures from the bottom edge, so the result is subtracted from the height:
        // with H = 1080 a fitted 45 becomes 1035 from the top.
        c.y = std::int32_t(H - (std::int64_t(r.y) * w->fitY.slope + w->fitY.intercept) / 1000);
    }
    return 0;
}

// Either output may be null if the caller wants one axis only. The calibrated bit alone is enough
// to test, because it is set only on an initialised wrapper and cleared with the init bit.
bool pfptwGetFits(const void* context, PfptwLinearFit* x, PfptwLinearFit* y)
{
    if (context == nullptr)
        return false;
    const WrapperPart* w = wrapperOf(context);
    if ((w->flags & kWrapperCalibrated) == 0)
        return false;
    if (x != nullptr)
        *x = w->fitX;
    if (y != nullptr)
        *y = w->fitY;
    return true;
}

} // extern "C"
