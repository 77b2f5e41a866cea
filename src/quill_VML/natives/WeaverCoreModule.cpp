// The core natives' handlers and table.
#include "quill_VML/natives/WeaverCoreModule.h"

#include <cmath>
#include <iterator>

#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/weaver/WeaverParams.h"
#include "quill_VML/weaver/WeaverRandom.h"

namespace quill {

namespace {
// Answers the core script calls for random numbers, script parameters, maths and time. table()
// hands out kTable, and the handler of a row reads its arguments from the WeaverCall and writes
// its answer back through result() or setResult. The random handlers share the one WeaverRandom
// instance, and the parameter handlers work on the call's params. Every handler sets a result, 0
// or 1 when it has nothing to report, since a call left without one is made again on the next
// step.
float f(const WeaverCall& c, int i) { return c.arg(static_cast<std::uint32_t>(i)).toFloat(); }
void result(WeaverCall& c, float v) { c.setResult(QlVariant(v)); }
void result(WeaverCall& c, std::int32_t v) { c.setResult(QlVariant(v)); }

void scriptEnd(WeaverCall& c)
{
    c.requestEnd();
    result(c, 0);
}
void randomI(WeaverCall& c)
{
    // A bound of 0 is raised to 1, so randomUpTo is never asked for an empty range.
    std::uint32_t n = c.arg(0).toUnsigned();
    result(c, static_cast<std::int32_t>(WeaverRandom::instance().randomUpTo(n ? n : 1)));
}
void randomF(WeaverCall& c) { result(c, WeaverRandom::instance().randomFloat(f(c, 0))); }
void setConstRandom(WeaverCall& c)
{
    // Called without an argument, the seed is 0, which gives a repeatable sequence just as an
    // explicit seed does.
    WeaverRandom::instance().seedRandom(c.argCount ? c.arg(0).toUnsigned() : 0);
    result(c, 1);
}
void resetConstRandom(WeaverCall& c)
{
    WeaverRandom::instance().reseedFromClock();
    result(c, 1);
}
void paramInit(WeaverCall& c)
{
    if (c.params)
        c.params->initParams(c.arg(0).toInt());
    result(c, 0);
}
void paramSet(WeaverCall& c)
{
    if (c.params)
        c.params->setParam(c.arg(0).toInt(), c.arg(1));
    result(c, 0);
}
// Null means either that the call has no parameter set or that the set gave nothing for this
// index; the getters treat both alike.
QlVariant* param(WeaverCall& c) { return c.params ? c.params->getParam(c.arg(0).toInt()) : nullptr; }
void paramGetS32(WeaverCall& c)
{
    QlVariant* p = param(c);
    // The script's second argument is the fallback for a missing parameter, and -1 stands in when
    // the script gave none.
    result(c, p ? p->toInt() : (c.argCount < 2 ? -1 : c.arg(1).toInt()));
}
void paramGetF32(WeaverCall& c)
{
    QlVariant* p = param(c);
    result(c, p ? p->toFloat() : (c.argCount < 2 ? -1.0f : c.arg(1).toFloat()));
}
void paramGetStr(WeaverCall& c)
{
    if (QlVariant* p = param(c))
        c.setResult(QlVariant(p->toString()));
    else
        result(c, 0);
}
void absF(WeaverCall& c)
{
    float x = f(c, 0);
    result(c, x < 0.0f ? x * -1.0f : x);
}
void sinF(WeaverCall& c) { result(c, sin16(toAngle16(f(c, 0)))); }
void cosF(WeaverCall& c) { result(c, cos16(toAngle16(f(c, 0)))); }
void tanF(WeaverCall& c)
{
    // The factor is 2 pi / 65536, which turns a 16-bit binary angle back into radians for
    // std::tan; 8192 becomes about 0.7854.
    float a = static_cast<float>(static_cast<float>(toAngle16(f(c, 0))) * 9.58738019107841e-5);
    result(c, std::tan(a));
}
void arcCos(WeaverCall& c)
{
    float a = std::acos(f(c, 0));
    // The radians are scaled by 65536 / 2 pi, cut to a whole binary angle and then turned into
    // degrees by 360 / 65536. An input of 0 scales to just under 16384, is cut to 16383 and comes
    // out as about 89.9945.
    double scaled = a * 10430.3779296875;
    // Inputs outside -1 to 1 make acos return NaN, which is not equal to itself; it becomes 0 here
    // because casting NaN to an integer is undefined.
    std::int32_t n = scaled == scaled ? static_cast<std::int32_t>(scaled) : 0;
    result(c, static_cast<float>(n * 0.0054931640625));
}
void sqrtF(WeaverCall& c) { result(c, std::sqrt(f(c, 0))); }
void powF(WeaverCall& c) { result(c, std::pow(f(c, 0), f(c, 1))); }
// The remainder takes the sign of the first argument: -7 and 3 give -1.
void modF(WeaverCall& c) { result(c, std::fmod(f(c, 0), f(c, 1))); }
void floorF(WeaverCall& c) { result(c, std::floor(f(c, 0))); }
void fraction(WeaverCall& c)
{
    float x = f(c, 0);
    // Rounding goes toward zero on both sides, so the fraction keeps the sign of x: 2.75 gives
    // 0.75 and -2.75 gives -0.75.
    result(c, x >= 0.0f ? x - std::floor(x) : x - std::ceil(x));
}
void minF(WeaverCall& c) { result(c, f(c, 1) > f(c, 0) ? f(c, 0) : f(c, 1)); }
void maxF(WeaverCall& c) { result(c, f(c, 0) > f(c, 1) ? f(c, 0) : f(c, 1)); }
void castS32(WeaverCall& c) { result(c, c.arg(0).toInt()); }
void castF32(WeaverCall& c) { result(c, f(c, 0)); }
// The cast keeps 32 bits, so the value starts again from 0 after 4294967296 microseconds, about
// 71.6 minutes.
void getTimer(WeaverCall& c) { c.setResult(QlVariant(static_cast<std::uint32_t>(microseconds()))); }

constexpr QlkNativeFunction kTable[] = {
    {0x1000, 0, 1, scriptEnd, "WvrScriptEnd"},
    {0x1001, 0, 1, randomI, "WvrRandomI"},
    {0x1002, 0, 1, randomF, "WvrRandomF"},
    {0x1003, 0x800, 1, setConstRandom, "WvrSetConstRandom"},
    {0x1004, 0, 0, resetConstRandom, "WvrResetConstRandom"},
    {0x1005, 0, 1, paramInit, "WvrParamInit"},
    {0x1006, 0, 2, paramSet, "WvrParamSet"},
    {0x1007, 0, 2, paramGetS32, "WvrParamGetS32"},
    {0x1008, 0, 2, paramGetF32, "WvrParamGetF32"},
    {0x1009, 0, 2, paramGetStr, "WvrParamGetStr"},
    {0x100a, 0, 1, absF, "WvrAbs"},
    {0x100b, 0, 1, sinF, "WvrSin"},
    {0x100c, 0, 1, cosF, "WvrCos"},
    {0x100d, 0, 1, tanF, "WvrTan"},
    {0x100e, 0, 1, arcCos, "WvrArcCos"},
    {0x100f, 0, 1, sqrtF, "WvrSqrt"},
    {0x1010, 0, 2, powF, "WvrPow"},
    {0x1011, 0, 2, modF, "WvrMod"},
    {0x1012, 0, 1, floorF, "WvrFloor"},
    {0x1013, 0, 1, fraction, "WvrFraction"},
    {0x1014, 0, 2, minF, "WvrMin"},
    {0x1015, 0, 2, maxF, "WvrMax"},
    {0x1016, 0, 1, castS32, "WvrCastS32"},
    {0x1017, 0, 1, castF32, "WvrCastF32"},
    {0x1018, 0, 0, getTimer, "WvrGetTimer"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Codes 0x1000 to 0x1018 make 25 rows, and the terminator, which must stay last, makes 26.
static_assert(std::size(kTable) == 26);
} // namespace

const QlkNativeFunction* WeaverCoreModule::table() const { return kTable; }

} // namespace quill
