// The Srpa natives' handlers and table.
#include "quill_VML/natives/SrpaModule.h"

#include <iterator>

#include "quill_VML/common/QlkServices.h"
#include "quill_VML/common/QlkSrpaTable.h"

namespace quill {

namespace {
// Scripts read and write the parameter table through these handlers. current looks the table up in
// QlkServices on each use, so a handler follows whichever table is set at that moment. With no
// table, reads answer a fixed fallback and writes do nothing. Argument 0 is the row, read
// unsigned, and argument 1 the parameter, read signed.
QlkSrpaTable* current() { return QlkServices::instance().srpaTable; }
std::uint32_t row(const WeaverCall& c) { return c.arg(0).toUnsigned(); }
std::int32_t par(const WeaverCall& c) { return c.arg(1).toInt(); }

void getRowNum(WeaverCall& c) { c.setResult(QlVariant(current() ? current()->getRowNum() : 0u)); }
void getParamNum(WeaverCall& c) { c.setResult(QlVariant(current() ? current()->getParamNum(row(c)) : 0u)); }
void getParamType(WeaverCall& c)
{
    // A missing table answers kNoType, so the script does not take it for a real type.
    std::uint32_t t = current() ? current()->getParamType(row(c), par(c)) : QlkSrpaTable::kNoType;
    c.setResult(QlVariant(static_cast<std::int32_t>(t)));
}
void getParamS32(WeaverCall& c)
{
    std::int32_t v = current() ? current()->getParamS32(row(c), par(c), 0) : 0;
    // The value is handed over as unsigned with its bits kept: -1 arrives as 4294967295.
    c.setResult(QlVariant(static_cast<std::uint32_t>(v)));
}
void getParamF32(WeaverCall& c) { c.setResult(QlVariant(current() ? current()->getParamF32(row(c), par(c), 0.0f) : 0.0f)); }
void getParamStr(WeaverCall& c)
{
    const char* t = current() ? current()->getParamStr(row(c), par(c)) : nullptr;
    // A null text becomes an empty string, so the script receives text in either case.
    c.setResult(QlVariant(t ? t : ""));
}
void setParamS32(WeaverCall& c)
{
    if (current())
        current()->setParamS32(row(c), par(c), c.arg(2).toInt());
    // The result is 0 whether or not a table was there to write to; the other setters do the same.
    c.setResult(QlVariant(0));
}
void setParamF32(WeaverCall& c)
{
    if (current())
        current()->setParamF32(row(c), par(c), c.arg(2).toFloat());
    c.setResult(QlVariant(0));
}
void setParamStr(WeaverCall& c)
{
    if (current())
        current()->setParamStr(row(c), par(c), c.arg(2).toText());
    c.setResult(QlVariant(0));
}

constexpr QlkNativeFunction kTable[] = {
    {0x2500, 0, 0, getRowNum, "SrpaGetRowNum"},
    {0x2501, 0, 1, getParamNum, "SrpaGetParamNum"},
    {0x2502, 0, 2, getParamType, "SrpaGetParamType"},
    {0x2503, 0, 2, getParamS32, "SrpaGetParamS32"},
    {0x2504, 0, 2, getParamF32, "SrpaGetParamF32"},
    {0x2505, 0, 2, getParamStr, "SrpaGetParamStr"},
    {0x2506, 0, 3, setParamS32, "SrpaSetParamS32"},
    {0x2507, 0, 3, setParamF32, "SrpaSetParamF32"},
    {0x2508, 0, 3, setParamStr, "SrpaSetParamStr"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Nine natives, 0x2500 to 0x2508, and the terminator row.
static_assert(std::size(kTable) == 10);
} // namespace

const QlkNativeFunction* SrpaModule::table() const { return kTable; }

} // namespace quill
