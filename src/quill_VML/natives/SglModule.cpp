// The Sgl natives' handlers over the calling script's spangle.
#include "quill_VML/natives/SglModule.h"

#include <cstring>
#include <iterator>

#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/spangle/SpangleCommands.h"
#include "quill_VML/weaver/WeaverRandom.h"
#include "quill_VML/weaver/WeaverScript.h"

namespace quill {

namespace {
// Scripts act on their own spangle, its relatives and its root through these handlers. me finds
// the spangle through the calling script, and target resolves another from a which and a kind
// argument; either may be null, and the handler then has nothing to act on but still sets a
// result. Handlers with optional arguments call defaults before reading them. Matrices hold three
// axis rows in elements 0 to 11 and the position in 12 to 14. The script's native id goes along
// with make, erase, section and position requests.
Spangle* me(const WeaverCall& c) { return c.caller ? c.caller->spangle : nullptr; }
std::int32_t nativeId(const WeaverCall& c) { return c.caller ? c.caller->nativeId : -1; }
std::int32_t i(const WeaverCall& c, int k) { return c.arg(std::uint32_t(k)).toInt(); }
float f(const WeaverCall& c, int k) { return c.arg(std::uint32_t(k)).toFloat(); }
// Fills consecutive arguments beginning at from: makeSpangle passes 1 and four values, which
// covers arguments 1 to 4. The type of each value counts too, so float arguments get 0.0f and not
// 0.
void defaults(WeaverCall& c, int from, std::initializer_list<QlVariant> values)
{
    int k = from;
    for (const QlVariant& v : values)
        c.fillDefault(std::uint32_t(k++), v);
}
void intResult(WeaverCall& c, std::int32_t v) { c.setResult(QlVariant(v)); }
void floatResult(WeaverCall& c, float v) { c.setResult(QlVariant(v)); }
// Null means either that the caller has no spangle or that resolveTarget found none; callers need
// not tell the two apart.
Spangle* target(WeaverCall& c, int whichArg, int kindArg)
{
    Spangle* s = me(c);
    return s ? s->resolveTarget(i(c, whichArg), std::uint32_t(i(c, kindArg))) : nullptr;
}
// The auxiliary matrix follows every move of the matrix; flag 0x20000 says it changed.
template <typename F> void onMatrices(Spangle& s, F change)
{
    // change runs once per matrix, so it must work from the matrix it is given and carry nothing
    // over from the first run to the second.
    change(s.matrixPtr());
    if (s.auxMatrix) {
        change(s.auxMatrix.get());
        s.flags |= 0x20000;
    }
}
// The sibling link is read after f returns, so f must leave the child alive and linked. Children
// that f adds beneath it are not visited.
template <typename F> void eachChild(Spangle* parent, F f)
{
    if (parent)
        for (Spangle* c = parent->firstChild; c; c = c->nextSibling)
            f(*c);
}

// The third argument picks who makes: 0 the children of this spangle, 1 the children of its
// parent, this one included, 2 the root, 3 the spangle itself, 4 the parent. Any other value makes
// nothing. For the groups 0 and 1 the count is ignored and each member makes with a count of 1.
// Arguments 3 and 4 reach make in swapped order.
void makeSpangle(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(1), QlVariant(3), QlVariant(-1), QlVariant(0)});
    if (Spangle* s = me(c)) {
        std::int32_t data = i(c, 0), count = i(c, 1), which = i(c, 2), b = i(c, 3), a = i(c, 4), id = nativeId(c);
        if (which == 0 || which == 1)
            eachChild(which == 0 ? s : s->parent, [&](Spangle& t) { t.make(data, 1, a, b, id); });
        else if (Spangle* t = which == 2 ? s->root() : which == 3 ? s : which == 4 ? s->parent : nullptr)
            t->make(data, count, a, b, id);
    }
    intResult(c, 0);
}

void eraseSpangle(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(0)});
    // The request goes through executeCommand as a command record: the first argument lands in its
    // fourth field, the second, 0 if omitted, in its second field.
    if (Spangle* s = me(c))
        executeCommand(*s, {1, std::uint32_t(i(c, 1)), 0, i(c, 0), 0, 0, 0.0f}, nativeId(c));
    intResult(c, 0);
}

// The fourth argument chooses how the section is set: nonzero, the default, goes through
// changeSection with the kind and the native id, while 0 jumps straight there with
// gotoSectionById. The second argument chooses the spangle, with the same numbers as makeSpangle,
// but 0 touches just the first child.
void setMomListId(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(3), QlVariant(-1), QlVariant(1)});
    Spangle* s = me(c);
    if (s) {
        std::int32_t sid = i(c, 0), which = i(c, 1), kind = i(c, 2), mode = i(c, 3), id = nativeId(c);
        auto act = [&](Spangle& t) {
            if (mode != 0)
                t.changeSection(&t, kind, sid, id);
            else
                t.gotoSectionById(sid);
        };
        if (which == 0) {
            if (s->firstChild)
                act(*s->firstChild);
        } else if (which == 1) {
            // Among siblings the mode also decides how many are touched: changeSection is called
            // on the first one alone, gotoSectionById on each one that passes the kind test.
            if (mode != 0) {
                if (s->parent && s->parent->firstChild)
                    act(*s->parent->firstChild);
            } else {
                // A negative kind accepts every sibling, even one without data. Kind 7 accepts
                // just those whose data has kind 7.
                eachChild(s->parent, [&](Spangle& t) {
                    if (kind < 0 || (t.data && t.data->kind == std::uint32_t(kind)))
                        act(t);
                });
            }
        } else if (Spangle* t = which == 2 ? s->resolveTarget(2, std::uint32_t(kind)) : which == 3 ? s
                                           : which == 4                            ? s->parent
                                                                                   : nullptr) {
            act(*t);
        }
    }
    intResult(c, 0);
}

void getMomListId(WeaverCall& c)
{
    defaults(c, 0, {QlVariant(3), QlVariant(-1)});
    Spangle* t = target(c, 0, 1);
    // The script gets the id stored in the section, not its index; -1 stands for no target, no
    // data or an index outside the list.
    std::int32_t r = -1;
    if (t && t->data && t->section >= 0 && std::size_t(t->section) < t->data->sections.size())
        r = std::int32_t(t->data->sections[std::size_t(t->section)].id);
    intResult(c, r);
}

void getChildNum(WeaverCall& c)
{
    defaults(c, 0, {QlVariant(-1), QlVariant(3), QlVariant(-1), QlVariant(1)});
    Spangle* t = target(c, 1, 2);
    intResult(c, t ? t->descendantCount(i(c, 0), i(c, 3)) : 0);
}

void getMomListNum(WeaverCall& c)
{
    defaults(c, 0, {QlVariant(3), QlVariant(-1)});
    Spangle* t = target(c, 0, 1);
    intResult(c, t && t->data ? std::int32_t(t->data->sections.size()) : 0);
}

void getMakeNum(WeaverCall& c) { intResult(c, me(c) ? me(c)->makeCount : 0); }
void getMakeNo(WeaverCall& c) { intResult(c, me(c) ? me(c)->makeNumber : 0); }

// Takes over another spangle's matrix. A negative kind does none of that and saves the script's
// own matrix instead. The result is 1 in every case, also when no target was found.
void coordinate(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(2), QlVariant(-1), QlVariant(0)});
    if (Spangle* s = me(c)) {
        std::int32_t kind = i(c, 0);
        if (kind < 0) {
            s->saveMatrix();
        } else if (Spangle* t = s->resolveTarget(i(c, 1), std::uint32_t(kind))) {
            s->setLink(t);
            float* m = s->matrixPtr();
            std::memcpy(m, t->matrixPtr(), 16 * sizeof(float));
            // Works in place: the matrix just copied is both input and output, so the copy has to
            // come first. A negative index, the default, skips the step.
            if (i(c, 2) >= 0)
                t->componentMatrix(m, m, i(c, 2));
            if (i(c, 3) != 0) {
                // Writes elements 0 to 11 as identity rows and leaves 12 to 14 alone. A matrix
                // scaled by 2 at (5, 6, 7) becomes unscaled and unturned, still at (5, 6, 7).
                // Running this before the component step would lose that step's input.
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 4; ++k)
                        m[r * 4 + k] = r == k ? 1.0f : 0.0f;
                m[15] = 1.0f;
            }
        }
    }
    intResult(c, 1);
}

void setTimeRate(WeaverCall& c)
{
    defaults(c, 0, {QlVariant(1.0f)});
    if (Spangle* s = me(c))
        s->timeRate = f(c, 0);
    intResult(c, 0);
}

// The id is kept in the script, so it applies to the later calls that read nativeId until it is
// replaced or set back to -1, which is also the default here.
void setNativeId(WeaverCall& c)
{
    defaults(c, 0, {QlVariant(-1)});
    if (c.caller)
        c.caller->nativeId = i(c, 0);
    intResult(c, 0);
}

void resetNativeId(WeaverCall& c)
{
    if (c.caller)
        c.caller->nativeId = -1;
    intResult(c, 0);
}

void setTranslate(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(0.0f), QlVariant(0.0f)});
    if (Spangle* s = me(c)) {
        float* m = s->matrixPtr();
        // Replaces the position outright, so the axis rows play no part, unlike in translate.
        m[12] = f(c, 0), m[13] = f(c, 1), m[14] = f(c, 2), m[15] = 1.0f;
    }
    intResult(c, 0);
}

void translate(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(0.0f), QlVariant(0.0f)});
    if (Spangle* s = me(c)) {
        float x = f(c, 0), y = f(c, 1), z = f(c, 2);
        onMatrices(*s, [&](float* m) {
            // Moves along the matrix's own axes. If row 0 is (0, 1, 0), an x of 5 adds 5 to
            // element 13, not 12. A scaled row stretches the step by the same factor.
            for (int k = 0; k < 3; ++k)
                m[12 + k] += x * m[k] + y * m[4 + k] + z * m[8 + k];
            m[15] = 1.0f;
        });
    }
    intResult(c, 0);
}

// Two rows turned by an angle: a := c·a + s·b, b := c·b − s·a, both from the rows before the step.
void turn(float* a, float* b, float s, float co)
{
    // Temporaries are needed because the new b still uses the old a. Just three elements per row
    // are turned; the fourth is left alone.
    float na[3], nb[3];
    for (int k = 0; k < 3; ++k)
        na[k] = co * a[k] + s * b[k], nb[k] = co * b[k] - s * a[k];
    std::memcpy(a, na, sizeof na), std::memcpy(b, nb, sizeof nb);
}

void rotate(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(0.0f), QlVariant(0.0f)});
    if (Spangle* s = me(c)) {
        std::int32_t ax = toAngle16(f(c, 0)), ay = toAngle16(f(c, 1)), az = toAngle16(f(c, 2));
        // The turns run z, then y, then x, each on the rows the previous one left, so another
        // order gives another orientation. A quarter turn about z on an identity matrix makes row
        // 0 (0, 1, 0) and row 1 (-1, 0, 0). The position is not touched, and a zero angle skips
        // its turn.
        onMatrices(*s, [&](float* m) {
            if (az)
                turn(m, m + 4, sin16(az), cos16(az));
            if (ay)
                turn(m, m + 8, -sin16(ay), cos16(ay));
            if (ax)
                turn(m + 4, m + 8, sin16(ax), cos16(ax));
        });
    }
    intResult(c, 0);
}

void scale(WeaverCall& c)
{
    // Omitted factors become 1, so a single argument scales one axis and leaves the others; a
    // default of 0 would flatten them.
    defaults(c, 1, {QlVariant(1.0f), QlVariant(1.0f)});
    if (Spangle* s = me(c)) {
        const float d[16] = {f(c, 0), 0, 0, 0, 0, f(c, 1), 0, 0, 0, 0, f(c, 2), 0, 0, 0, 0, 1};
        s->multiplyMatrix(s->matrixPtr(), d);
        if (s->auxMatrix) {
            s->multiplyMatrix(s->auxMatrix.get(), d);
            s->flags |= 0x20000;
        }
    }
    intResult(c, 0);
}

void setPosition(WeaverCall& c)
{
    if (Spangle* t = target(c, 0, 1)) {
        // A first argument of 3 moves the target directly; any other value hands the kind and the
        // native id to translateByKind.
        if (i(c, 0) == 3)
            t->translateSpangle(f(c, 2), f(c, 3), f(c, 4));
        else
            t->translateByKind(i(c, 1), nativeId(c), f(c, 2), f(c, 3), f(c, 4));
    }
    intResult(c, 0);
}

// K is 0, 1 or 2 and selects x, y or z from elements 12 to 14.
template <int K> void getTranslate(WeaverCall& c) { floatResult(c, me(c) ? me(c)->matrixPtr()[12 + K] : 0.0f); }

void distance2Sgl(WeaverCall& c)
{
    Spangle* s = me(c);
    Spangle* t = target(c, 0, 1);
    // A real distance cannot be negative, so -1 tells the script that one of the two spangles is
    // absent.
    floatResult(c, s && t ? distance(s->matrixPtr() + 12, t->matrixPtr() + 12) : -1.0f);
}

// Both lookups, the spangle and its component 300, may fail, and callers see one null for either.
// The cast is unchecked and relies on component 300 being a SpangleTextureComponent.
SpangleTextureComponent* texture(WeaverCall& c, int whichArg, int kindArg)
{
    Spangle* t = target(c, whichArg, kindArg);
    return t ? static_cast<SpangleTextureComponent*>(t->findComponent(300, 0)) : nullptr;
}

void setTexture(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(3), QlVariant(-1)});
    if (SpangleTextureComponent* t = texture(c, 1, 2))
        t->selectFrame(i(c, 0));
    intResult(c, 0);
}

void setTextureSurface(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(3), QlVariant(-1)});
    (void)texture(c, 1, 2);
    intResult(c, 0);
}

void setTextureUV(WeaverCall& c)
{
    defaults(c, 4, {QlVariant(3), QlVariant(-1)});
    if (SpangleTextureComponent* t = texture(c, 4, 5)) {
        t->u0 = f(c, 0), t->v0 = f(c, 1), t->u1 = f(c, 2), t->v1 = f(c, 3);
        // Set after the four coordinates, to mark them as given by the script.
        t->uvSet = 1;
    }
    intResult(c, 0);
}

void sendParam2Sgl(WeaverCall& c)
{
    defaults(c, 2, {QlVariant(3), QlVariant(-1)});
    if (Spangle* t = target(c, 2, 3)) {
        const QlVariant& v = c.arg(1);
        // The variant's kind selects the receiver: 0 goes as an integer, 2 as a float, 3 and 7 as
        // text. Other kinds are dropped, and the script gets 0 all the same.
        if (v.kind() == 0)
            t->receiveInt(i(c, 0), v.toInt());
        else if (v.kind() == 2)
            t->receiveFloat(i(c, 0), v.toFloat());
        else if (v.kind() == 3 || v.kind() == 7)
            t->setVariantText(i(c, 0), v.toText());
    }
    intResult(c, 0);
}

void sendParam2Mom(WeaverCall& c)
{
    // The command result is a 32-bit word; no kind here stores an object in it (see the command executor).
    defaults(c, 3, {QlVariant(3), QlVariant(-1)});
    if (Spangle* t = target(c, 3, 4))
        (void)t->findCommandResult(std::uint32_t(i(c, 0)));
    intResult(c, 0);
}

void setTinyData(WeaverCall& c)
{
    defaults(c, 2, {QlVariant(0)});
    if (Spangle* s = me(c)) {
        // The kind of the first value decides for both: if it is an integer, the second is read as
        // one too, otherwise both are read as floats. The pair is stored on the root, so spangles
        // under the same root share it.
        if (c.arg(1).kind() == 0)
            s->root()->setIntParam(std::uint32_t(i(c, 0)), i(c, 1), i(c, 2), 0);
        else
            s->root()->setFloatParam(std::uint32_t(i(c, 0)), f(c, 1), f(c, 2), 0);
    }
    intResult(c, 0);
}

void getTinyS32(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(0)});
    std::int32_t a = 0, b = 0;
    if (Spangle* s = me(c))
        s->root()->getIntParam(std::uint32_t(i(c, 0)), &a, &b, nullptr);
    // A nonzero second argument selects the second value of the pair. Both start at 0, which is
    // the answer when there is no spangle.
    intResult(c, i(c, 1) != 0 ? b : a);
}

void getTinyF32(WeaverCall& c)
{
    defaults(c, 1, {QlVariant(0)});
    float a = 0, b = 0;
    if (Spangle* s = me(c))
        s->root()->getFloatParam(std::uint32_t(i(c, 0)), &a, &b, nullptr);
    floatResult(c, i(c, 1) != 0 ? b : a);
}

void arbiterSendSignal(WeaverCall& c)
{
    // The spangle is tested but not passed on: postIntAll receives the number alone.
    if (me(c))
        postIntAll(i(c, 0));
    intResult(c, 0);
}

void setMotionFrame(WeaverCall& c)
{
    Spangle* s = me(c);
    auto* m = s ? static_cast<SpangleMotionComponent*>(s->findComponent(400, 0)) : nullptr;
    if (!m) {
        floatResult(c, 0.0f);
        return;
    }
    float frame = f(c, 0), d = m->duration();
    // Wraps by one duration: with a duration of 30, 35 becomes 5 and -4 becomes 26, while 30
    // itself stays 30. The script gets the wrapped frame back, or 0 when there is no motion
    // component.
    if (frame > d)
        frame -= d;
    if (frame < 0.0f)
        frame += d;
    m->setFrame(frame);
    floatResult(c, frame);
}

constexpr QlkNativeFunction kTable[] = {
    {0x3300, 0, 4, makeSpangle, "SglMakeSpangle"},
    {0x3301, 0, 2, eraseSpangle, "SglEraseSpangle"},
    {0x3302, 0, 4, setMomListId, "SglSetMomListId"},
    {0x3303, 0, 0, getMomListId, "SglGetMomListId"},
    {0x3304, 0, 4, getChildNum, "SglGetChildNum"},
    {0x3305, 0, 3, getMomListNum, "SglGetMomListNum"},
    {0x3306, 0, 0, getMakeNum, "SglGetMakeNum"},
    {0x3307, 0, 0, getMakeNo, "SglGetMakeNo"},
    {0x3308, 0, 4, coordinate, "SglCoordinate"},
    {0x3309, 0, 1, setTimeRate, "SglSetTimeRate"},
    {0x330A, 0, 1, setNativeId, "SglSetNativeId"},
    {0x330B, 0, 0, resetNativeId, "SglResetNativeId"},
    {0x330C, 0, 3, setTranslate, "SglSetTranslate"},
    {0x330D, 0, 3, translate, "SglTranslate"},
    {0x330E, 0, 3, rotate, "SglRotate"},
    {0x330F, 0, 3, scale, "SglScale"},
    {0x3310, 0, 5, setPosition, "SglSetPosition"},
    {0x3311, 0, 0, getTranslate<0>, "SglGetTranslateX"},
    {0x3312, 0, 0, getTranslate<1>, "SglGetTranslateY"},
    {0x3313, 0, 0, getTranslate<2>, "SglGetTranslateZ"},
    {0x3314, 0, 2, distance2Sgl, "SglDistance2Sgl"},
    {0x3315, 0, 3, setTexture, "SglSetTexture"},
    {0x3316, 0, 3, setTextureSurface, "SglSetTextureSurface"},
    {0x3317, 0, 6, setTextureUV, "SglSetTextureUV"},
    {0x3318, 0, 4, sendParam2Sgl, "SglSendParam2Sgl"},
    {0x3319, 0, 5, sendParam2Mom, "SglSendParam2Mom"},
    {0x331A, 0, 3, setTinyData, "SglSetTinyData"},
    {0x331B, 0, 2, getTinyS32, "SglGetTinyDataS32"},
    {0x331C, 0, 2, getTinyF32, "SglGetTinyDataF32"},
    {0x331D, 0, 1, arbiterSendSignal, "SglArbiterSendSignal"},
    {0x331E, 0, 1, setMotionFrame, "SglSetMotionFrame"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Thirty-one natives, 0x3300 to 0x331E, and the terminator row.
static_assert(std::size(kTable) == 32);
} // namespace

const QlkNativeFunction* SglModule::table() const { return kTable; }

} // namespace quill
