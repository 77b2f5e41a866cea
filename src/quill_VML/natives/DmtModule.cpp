// The Dmt natives' handlers: thin wrappers over the data-module manager.
#include "quill_VML/natives/DmtModule.h"

#include <iterator>

#include "quill_VML/spangle/WeaverDataModules.h"

namespace quill {

namespace {
// Each handler reads its arguments from the call frame, passes them to the data-module manager and
// leaves a result in the frame. createFrame stores the manager in the frame's module field and mgr
// casts it back unchecked, so the two must agree on the type. With no manager the handlers do
// nothing but answer zero. kTable ties the native numbers to the handlers.
WeaverDataModules* mgr(const WeaverCall& c) { return static_cast<WeaverDataModules*>(c.module); }
std::int32_t i(const WeaverCall& c, int k) { return c.arg(std::uint32_t(k)).toInt(); }
float f(const WeaverCall& c, int k) { return c.arg(std::uint32_t(k)).toFloat(); }
void zero(WeaverCall& c) { c.setResult(QlVariant(0)); }

void load(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c)) {
        const char* name = c.arg(1).toText();
        // The native takes just a number and a name, so the third parameter is fixed at -1.
        m->loadModule(std::uint32_t(i(c, 0)), name, -1);
    }
    zero(c);
}
void unload(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c))
        m->unloadModule(i(c, 0));
    zero(c);
}
void unloadAll(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c))
        m->unloadAll();
    zero(c);
}
// The manager method is a template argument, so play, stop, pause and resume share this body. Its
// return value is dropped, and the script gets 0 whatever the method answered.
template <std::uint32_t (WeaverDataModules::*Op)(std::int32_t)> void byId(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c)) {
        (void)i(c, 1);  // converted, not used
        (m->*Op)(i(c, 0));
    }
    zero(c);
}
void readCheck(WeaverCall& c) { c.setResult(QlVariant(std::int32_t(mgr(c) ? mgr(c)->isLoaded(i(c, 0)) : 0))); }
// Waits only while isLoaded answers exactly 1; any other answer, or a missing manager, sets 0 and
// lets the script go on.
void readWait(WeaverCall& c)
{
    // Left without a result, the call runs again on the script's next step.
    if (mgr(c) && mgr(c)->isLoaded(i(c, 0)) == 1)
        return;
    zero(c);
}
void playCheck(WeaverCall& c)
{
    c.setResult(QlVariant(std::int32_t(mgr(c) ? mgr(c)->hasKind(i(c, 0), std::uint32_t(i(c, 1))) : 0)));
}
void setPosition(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c))
        m->moveModule(i(c, 0), f(c, 1), f(c, 2), f(c, 3));
    zero(c);
}
void setTinyS32(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c))
        m->setTinyInt(std::uint32_t(i(c, 0)), i(c, 1));
    zero(c);
}
void setTinyF32(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c))
        m->setTinyFloat(std::uint32_t(i(c, 0)), f(c, 1));
    zero(c);
}
void getTinyS32(WeaverCall& c) { c.setResult(QlVariant(mgr(c) ? mgr(c)->getTinyInt(std::uint32_t(i(c, 0))) : 0)); }
void getTinyF32(WeaverCall& c) { c.setResult(QlVariant(mgr(c) ? mgr(c)->getTinyFloat(std::uint32_t(i(c, 0))) : 0.0f)); }
void deleteTiny(WeaverCall& c)
{
    if (WeaverDataModules* m = mgr(c))
        m->clearTiny();
    zero(c);
}

constexpr QlkNativeFunction kTable[] = {
    {0x2000, 0, 2, load, "DmtLoad"},
    {0x2001, 0, 1, unload, "DmtUnload"},
    {0x2002, 0, 0, unloadAll, "DmtUnloadAll"},
    {0x2003, 0, 2, byId<&WeaverDataModules::playModule>, "DmtPlay"},
    {0x2004, 0, 2, byId<&WeaverDataModules::stopModule>, "DmtStop"},
    {0x2005, 0, 2, byId<&WeaverDataModules::pauseModule>, "DmtPause"},
    {0x2006, 0, 2, byId<&WeaverDataModules::resumeModule>, "DmtResume"},
    {0x2007, 0, 1, readCheck, "DmtReadCheck"},
    {0x2008, 0, 1, readWait, "DmtReadWait"},
    {0x2009, 0, 2, playCheck, "DmtPlayCheck"},
    {0x200A, 0, 2, playCheck, "DmtPlayCheck"},
    {0x200B, 0, 4, setPosition, "DmtSetPosition"},
    {0x200C, 0, 2, setTinyS32, "DmtSetTinyDataS32"},
    {0x200D, 0, 2, setTinyF32, "DmtSetTinyDataF32"},
    {0x200E, 0, 1, getTinyS32, "DmtGetTinyDataS32"},
    {0x200F, 0, 1, getTinyF32, "DmtGetTinyDataF32"},
    {0x2010, 0, 0, deleteTiny, "DmtDeleteTinyData"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Seventeen natives, 0x2000 to 0x2010, plus the terminator row; a new row needs a new count.
static_assert(std::size(kTable) == 18);
} // namespace

const QlkNativeFunction* DmtModule::table() const { return kTable; }

WeaverCall* DmtModule::createFrame(WeaverScript& caller)
{
    WeaverCall* call = WeaverNativeModule::createFrame(caller);
    // A null frame from the base class is passed on as it is. The manager has to be in place
    // before a handler runs, since mgr reads it from the frame.
    if (call)
        call->module = _manager;
    return call;
}

} // namespace quill
