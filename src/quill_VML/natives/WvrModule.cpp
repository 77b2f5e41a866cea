// The Wvr natives' handlers and table.
#include "quill_VML/natives/WvrModule.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/weaver/WeaverScript.h"

namespace quill {

namespace {
// Serves string, directory, camera, text, collision, notice and debug calls from scripts. A row of
// kTable leads to a handler that fills in missing arguments, does its work through the host
// context, a collision handler or plain string code, and sets a result. Host work is skipped when
// no host context is installed, yet the script still gets its 0 and goes on. String formatting
// lives in formatByKinds, which is also open to callers outside the module.
void give(WeaverCall& c, std::int32_t v) { c.setResult(QlVariant(v)); }

void strCompare(WeaverCall& c)
{
    // A missing count becomes 0, which below means comparing the whole strings; "abc" and "abd"
    // are equal with a count of 2 and give -1 with a count of 0.
    c.fillDefault(2, QlVariant(0u));
    const char* a = c.arg(0).toText();
    const char* b = c.arg(1).toText();
    std::uint32_t count = c.arg(2).toUnsigned();
    if (count) {
        int r = std::strncmp(a, b, count);
        // strncmp promises just the sign of its answer, so it is reduced to the -1, 0 or 1 that
        // the other branch gives.
        give(c, r < 0 ? -1 : r > 0 ? 1 : 0);
        return;
    }
    for (;; ++a, ++b) {
        // Bytes are compared unsigned, as strncmp does, so characters of 0x80 and above sort after
        // ASCII whatever the sign of char.
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        // The difference is tested before the end, so a shorter string loses at its terminator:
        // "ab" against "abc" compares 0 with 'c' and gives -1.
        if (x != y) {
            give(c, x < y ? -1 : 1);
            return;
        }
        if (!x) {
            give(c, 0);
            return;
        }
    }
}
void strLength(WeaverCall& c) { give(c, static_cast<std::int32_t>(std::strlen(c.arg(0).toText()))); }
void strAppend(WeaverCall& c) { c.setResult(QlVariant(QlString(c.arg(0).toString(), c.arg(1).toString()))); }
void strFormat(WeaverCall& c)
{
    QlString out;
    const char* why = nullptr;
    // The format itself is argument 0, so the values start at args + 1; at most 10 are used,
    // matching the 11 in the table row.
    int count = c.argCount > 1 ? static_cast<int>(c.argCount) - 1 : 0;
    if (count > 10)
        count = 10;
    if (!formatByKinds(c.arg(0).toText(), c.args + 1, count, &out, &why)) {
        // The call fails with the reason, and the partly formatted text in out is dropped.
        c.fail(why);
        return;
    }
    c.setResult(QlVariant(out));
}
void makeAllDirectory(WeaverCall& c)
{
    if (QlkHostContext* host = QlkServices::instance().hostContext)
        host->makeAllDirectory(c.arg(0).toText());
    give(c, 0);
}
void camera(WeaverCall& c, bool position)
{
    if (QlkHostContext* host = QlkServices::instance().hostContext) {
        // The whole place is read, one of its two vectors is replaced and the whole is written
        // back, so moving the eye keeps the target and the other way round.
        QlkCameraPlace place = host->camera();
        float* v = position ? place.position : place.target;
        for (int i = 0; i < 3; ++i)
            v[i] = c.arg(static_cast<std::uint32_t>(i)).toFloat();
        host->setCamera(place);
    }
    give(c, 0);
}
void setCameraPosition(WeaverCall& c) { camera(c, true); }
void setCameraTarget(WeaverCall& c) { camera(c, false); }
void textSetText(WeaverCall& c)
{
    c.fillDefault(1, QlVariant(0));
    c.fillDefault(2, QlVariant(1));
    (void)c.arg(2).toInt();
    give(c, 0);
}
void textOn(WeaverCall& c)
{
    c.fillDefault(3, QlVariant(-1.0f));
    give(c, 0);
}
// Shared by the five rows 0x1109 to 0x110D; it reads no argument and changes nothing.
void textNothing(WeaverCall& c) { give(c, 0); }
void textIsCompleted(WeaverCall& c) { c.setResult(QlVariant(0u)); }
void distanceP2P(WeaverCall& c)
{
    float a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        // Arguments 0 to 2 are the first point and 3 to 5 the second.
        a[i] = c.arg(static_cast<std::uint32_t>(i)).toFloat();
        b[i] = c.arg(static_cast<std::uint32_t>(i + 3)).toFloat();
    }
    c.setResult(QlVariant(distance(a, b)));
}
void collision(WeaverCall& c, bool rotated)
{
    c.fillDefault(5, QlVariant(0));
    // Must come before the handler lookup, so that a script that names no handler gets number 0.
    c.fillDefault(6, QlVariant(0));
    QlkCollisionHandler* h = handler(c.arg(6).toUnsigned());
    if (!h)
        return;  // no result: called again on the next step until a handler is installed
    float x = c.arg(1).toFloat(), y = c.arg(2).toFloat(), w = c.arg(3).toFloat(), hgt = c.arg(4).toFloat();
    float rect[4] = {x, y, w, hgt};
    // Four corners of four floats each, in the order (x, y), (x, y + hgt), (x + w, y + hgt), (x +
    // w, y). With 10, 20, 30, 40 they are (10, 20), (10, 60), (40, 60) and (40, 20).
    float quad[16] = {x, y, 0, 0, x, y + hgt, 0, 0, x + w, y + hgt, 0, 0, x + w, y, 0, 0};
    QlkCollisionQuery query;
    query.shapeKind = rotated ? 9 : 8;
    // The query points into this function's local arrays, so a handler must not keep the pointer
    // after test returns.
    query.shape = rotated ? quad : rect;
    query.parameter = c.arg(5).toUnsigned();
    c.setResult(QlVariant(h->test(query, c.arg(0).toUnsigned())));
}
void collision2DRect(WeaverCall& c) { collision(c, false); }
void collision2DRectRot(WeaverCall& c) { collision(c, true); }
void snSetNotice(WeaverCall& c)
{
    if (QlkHostContext* host = QlkServices::instance().hostContext)
        host->postNotice(c.arg(0).toFloat(), c.arg(1).toInt(), c.arg(2).toInt(), c.arg(3).toInt());
    give(c, 0);
}
void debugScriptParam(WeaverCall& c)
{
    // Both numbers fall back to 10 when the script leaves them out.
    c.fillDefault(0, QlVariant(10));
    c.fillDefault(1, QlVariant(10));
    if (c.caller)
        c.caller->showParams(c.arg(0).toInt(), c.arg(1).toInt());
    give(c, 0);
}
void debugLog(WeaverCall& c)
{
    debugLogPrint(c.arg(0).toText());
    give(c, 0);
}

constexpr QlkNativeFunction kTable[] = {
    {0x1100, 0, 3, strCompare, "WvrStrCompare"},
    {0x1101, 0, 1, strLength, "WvrStrLength"},
    {0x1102, 0, 2, strAppend, "WvrStrAppend"},
    {0x1103, 0x800, 11, strFormat, "WvrStrFormat"},
    {0x1104, 0, 1, makeAllDirectory, "WvrFileMakeAllDirectory"},
    {0x1105, 0, 3, setCameraPosition, "WvrSetCameraPosition"},
    {0x1106, 0, 3, setCameraTarget, "WvrSetCameraTarget"},
    {0x1107, 0, 3, textSetText, "WvrTextSetText"},
    {0x1108, 0, 4, textOn, "WvrTextOn"},
    {0x1109, 0, 1, textNothing, "WvrTextOff"},
    {0x110A, 0, 2, textNothing, "WvrTextSetFontSize"},
    {0x110B, 0, 2, textNothing, "WvrTextSetFontColor"},
    {0x110C, 0, 2, textNothing, "WvrTextSetWait"},
    {0x110D, 0, 1, textNothing, "WvrTextSetComplete"},
    {0x110E, 0, 1, textIsCompleted, "WvrTextIsCompleted"},
    {0x110F, 0, 6, distanceP2P, "WvrDistanceP2P"},
    {0x1110, 0, 7, collision2DRect, "WvrCollision2DRect"},
    {0x1111, 0, 7, collision2DRectRot, "WvrCollision2DRectRot"},
    {0x1112, 0, 4, snSetNotice, "WvrSNSetNotice"},
    {0x1113, 0, 2, debugScriptParam, "WvrDebugScriptParam"},
    {0x1114, 0, 1, debugLog, "WvrDebugLogPrint"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Codes 0x1100 to 0x1114 make 21 rows, and the terminator makes 22.
static_assert(std::size(kTable) == 22);

// Where the directive starting at p ('%') ends (one past its conversion), and that conversion; 0 when malformed.
char directiveAt(const char* s, int p, int* end)
{
    // Steps over flags, then width, then precision. For "%-08.3f" at 0 it passes "-0", "8" and
    // ".3", returns 'f' and sets end to 7.
    int i = p + 1;
    // strchr also finds the terminating zero, so without the test of s[i] the loop would run past
    // the end of the text.
    while (s[i] && std::strchr("-+ #0", s[i]))
        ++i;
    while (s[i] >= '0' && s[i] <= '9')
        ++i;
    if (s[i] == '.') {
        ++i;
        while (s[i] >= '0' && s[i] <= '9')
            ++i;
    }
    // Length modifiers would change what the value is read as: not accepted.
    *end = i + 1;
    // Whatever stands here is returned unchecked; a length modifier such as 'l' or a '*' width
    // comes back as the conversion and is refused by formatByKinds, so snprintf never looks for an
    // argument that was not passed.
    return s[i];
}
} // namespace

bool formatByKinds(const char* format, const QlVariant* values, int count, QlString* out, const char** why)
{
    QlString work(format);
    // Backticks mark the directives still waiting for a value, which sets them apart from a
    // percent sign that an inserted value contains.
    work.replaceAll("%", "`");
    for (int i = 0; i < count; ++i) {
        // Used markers are gone from the text, so the first one found belongs to this value; once
        // none is left, the remaining values are ignored.
        int p = work.find("`", 0);
        if (p < 0)
            break;
        const QlVariant& v = values[i];
        std::uint32_t kind = v.kind();
        if (kind != kVariantInt && kind != kVariantUInt && kind != kVariantFloat && kind != kVariantString &&
            kind != kVariantBytes && kind != kVariantPoolText)
            continue;  // no formatting: the directive stays for the next value
        // Each value is formatted into its own directive only, so text that a
        // value brings in is never read as a format later.
        std::string copy(work.c_str());
        // Just this marker turns back into a percent sign. "%d of %d" with 3 and 7 goes from "`d
        // of `d" to "3 of `d" and then to "3 of 7".
        copy[static_cast<std::size_t>(p)] = '%';
        int end;
        char conversion = directiveAt(copy.c_str(), p, &end);
        std::string directive = copy.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(end - p));
        // strchr matches a zero conversion against its own terminator, so the second test keeps a
        // directive cut off by the end of the text from counting as valid.
        bool integer = std::strchr("dic", conversion) && conversion;
        bool unsignedForm = std::strchr("uxXo", conversion) && conversion;
        bool floating = std::strchr("fFeEgGaA", conversion) && conversion;
        bool textForm = conversion == 's';
        // snprintf cuts a longer result, so one value adds at most 511 characters.
        char piece[512];
        // The kind of the value must agree with the conversion, because snprintf trusts the
        // directive: a number read through %s would be followed as a pointer.
        if ((kind == kVariantInt || kind == kVariantUInt) && (integer || unsignedForm)) {
            if (kind == kVariantInt)
                std::snprintf(piece, sizeof piece, directive.c_str(), v.toInt());
            else
                std::snprintf(piece, sizeof piece, directive.c_str(), v.toUnsigned());
        } else if (kind == kVariantFloat && floating) {
            std::snprintf(piece, sizeof piece, directive.c_str(), static_cast<double>(v.toFloat()));
        } else if ((kind == kVariantString || kind == kVariantBytes || kind == kVariantPoolText) && textForm) {
            std::snprintf(piece, sizeof piece, directive.c_str(), v.toText());
        } else {
            *why = "format directive does not fit its value";
            *out = work;
            return false;
        }
        QlString next(copy.c_str(), 0, p);
        next.append(piece);
        // A directive cut short has already been refused, so end is at most the length of copy
        // here.
        next.append(copy.c_str() + end);
        work = next;
    }
    // Directives that got no value return to their written form: "%d and %d" with the single value
    // 5 gives "5 and %d".
    work.replaceAll("`", "%");
    *out = work;
    return true;
}

const QlkNativeFunction* WvrModule::table() const { return kTable; }

} // namespace quill
