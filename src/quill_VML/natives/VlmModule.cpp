// The Vlm natives' handlers over the calling script's cut.
#include "quill_VML/natives/VlmModule.h"

#include <iterator>

#include "quill_VML/common/QlkBytes.h"
#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/spangle/SpangleCommands.h"
#include "quill_VML/weaver/WeaverScript.h"

namespace quill {

namespace {
// Scripts steer the cut they belong to: they signal it, play or erase its children and manage its
// resources. Nearly all of the work starts with cut, which finds that spangle from the calling
// script; without one, the handlers change nothing and set a fallback result. Playing a cut by
// force and the resource natives also need the script's own spangle to be a server, data type 6.
// The server's script fields carry a play request onward.
Spangle* me(const WeaverCall& c) { return c.caller ? c.caller->spangle : nullptr; }
std::int32_t i(const WeaverCall& c, int k) { return c.arg(std::uint32_t(k)).toInt(); }
// The spangle must not be null here, while isServer accepts null.
bool isCut(const Spangle* s) { return s->data && s->data->typeId == 5; }
// The script's own spangle wins if it is a cut. Otherwise the search goes up one level only, and a
// parent without data counts as well as a cut does. A parent with data of another type gives null.
Spangle* cut(const WeaverCall& c)
{
    Spangle* s = me(c);
    if (!s)
        return nullptr;
    if (isCut(s))
        return s;
    if (s->parent && (!s->parent->data || isCut(s->parent)))
        return s->parent;
    return nullptr;
}
bool isServer(const Spangle* s) { return s && s->data && s->data->typeId == 6; }
void intResult(WeaverCall& c, std::int32_t v) { c.setResult(QlVariant(v)); }
void unsignedResult(WeaverCall& c, std::uint32_t v) { c.setResult(QlVariant(v)); }

void sendSignal(WeaverCall& c)
{
    if (Spangle* k = cut(c))
        postInt(k, i(c, 0));
    intResult(c, 0);
}
void getLastSignal(WeaverCall& c)
{
    Spangle* k = cut(c);
    intResult(c, k ? k->script.messageValue : -1);
}
void setMomListId(WeaverCall& c)
{
    if (Spangle* k = cut(c))
        k->setMomList(i(c, 0), i(c, 1));
    intResult(c, 0);
}
void makeSpangle(WeaverCall& c)
{
    if (Spangle* k = cut(c))
        broadcastMotion(k, i(c, 0), i(c, 1));
    intResult(c, 0);
}
void eraseSpangle(WeaverCall& c)
{
    if (Spangle* k = cut(c))
        broadcastState(k, i(c, 0));
    intResult(c, 0);
}
void forcePlayCut(WeaverCall& c)
{
    Spangle* k = cut(c);
    Spangle* s = me(c);
    if (k && isServer(s)) {
        std::int32_t idx = findChildIndex(k, i(c, 0));
        // A request is placed only while event is -1 and flag 2 is clear, so an earlier request is
        // not overwritten. The event holds the child's index, not the id the script passed.
        if (idx != -1 && !(s->script.flags & 2) && s->script.event == -1)
            s->script.event = idx, s->script.eventArgument = 0, s->script.messageValue = 0, s->script.eventState = 6;
    }
    intResult(c, 0);
}
void eraseCut(WeaverCall& c)
{
    if (Spangle* k = cut(c)) {
        // The script passes an id, but unwatch wants an index. The -1 for an unknown id must be
        // caught before the unsigned conversion.
        std::int32_t idx = findChildIndex(k, i(c, 0));
        if (idx != -1)
            unwatch(k, std::uint32_t(idx));
    }
    intResult(c, 0);
}
void setResourceDir(WeaverCall& c)
{
    Spangle* k = cut(c);
    if (k && isServer(me(c)) && k->resources)
        k->resources->setResourceDir(c.arg(0).toText());
    intResult(c, 0);
}
void attachResource(WeaverCall& c)
{
    Spangle* k = cut(c);
    if (k && isServer(me(c)) && k->resources) {
        // The value is optional and counts only when the call has exactly three arguments;
        // otherwise it is 0.
        std::uint32_t value = c.argCount == 3 ? c.arg(2).toUnsigned() : 0;
        // The directory comes from the cut's resources, and the script's text contributes only
        // what fileNamePart returns. A directory set with setResourceDir therefore has to be set
        // before this call.
        QlString path(QlString(k->resources->getResourceDir()), fileNamePart(c.arg(1).toText()));
        k->resources->attachResource(c.arg(0).toUnsigned(), path.c_str(), value, 0xFFFFFFFFu);
    }
    intResult(c, 0);
}
void checkReading(WeaverCall& c)
{
    Spangle* k = cut(c);
    Spangle* s = me(c);
    std::uint32_t r = 0;
    if (k && isServer(s) && k->resources) {
        r = std::uint32_t(k->resources->hasAttachment(c.arg(0).toUnsigned()));
        // Once hasAttachment answers 0, the server's own data controls are rebound to its
        // attachment index. Empty entries are skipped, and an index of 0 rebinds nothing. Any
        // nonzero answer goes to the script without a rebind.
        if (r == 0)
            for (std::size_t n = 0; n < s->dataControls.size(); ++n)
                if (QlkSglDataControl* e = s->entryObject(n); e && s->attachmentIndex)
                    e->rebindResources(s->attachmentIndex);
    }
    unsignedResult(c, r);
}
void forcePlayStreamCut(WeaverCall& c)
{
    std::uint32_t r = 0;
    if (Spangle* k = cut(c)) {
        // The child is looked up by the second argument; the first travels with the event. Unlike
        // forcePlayCut, this does not need a server, and the result tells whether the event was
        // sent.
        std::int32_t idx = findChildIndex(k, i(c, 1));
        if (idx != -1) {
            sendEvent(k, i(c, 0), idx);
            r = 1;
        }
    }
    unsignedResult(c, r);
}
void addEnablePreLoadCut(WeaverCall& c)
{
    Spangle* k = cut(c);
    unsignedResult(c, k ? std::uint32_t(appendInt(k, i(c, 0))) : 0);
}
void destroyEnablePreLoadCut(WeaverCall& c)
{
    Spangle* k = cut(c);
    unsignedResult(c, k ? std::uint32_t(clearInts(k)) : 0);
}
void setRouteId(WeaverCall& c)
{
    Spangle* k = cut(c);
    // 0 stands for a missing cut; otherwise the script gets what setScriptValue answered.
    unsignedResult(c, k ? std::uint32_t(setScriptValue(k, i(c, 0))) : 0);
}

constexpr QlkNativeFunction kTable[] = {
    {0x3200, 0, 1, sendSignal, "VlmSendSignal"},
    {0x3201, 0, 0, getLastSignal, "VlmGetLastSignal"},
    {0x3202, 0, 2, setMomListId, "VlmSetMomListId"},
    {0x3204, 0, 2, makeSpangle, "VlmMakeSpangle"},
    {0x3205, 0, 1, eraseSpangle, "VlmEraseSpangle"},
    {0x3206, 0, 1, forcePlayCut, "VlmForcePlayCut"},
    {0x3207, 0, 1, eraseCut, "VlmEraseCut"},
    {0x3208, 0, 1, setResourceDir, "VlmSetResourceDir"},
    {0x3209, 0, 2, attachResource, "VlmAttachResource"},
    {0x320A, 0, 2, checkReading, "VlmResServerCheckReading"},
    {0x320B, 0, 2, forcePlayStreamCut, "VlmForcePlayStreamCut"},
    {0x320C, 0, 1, addEnablePreLoadCut, "VlmAddEnablePreLoadCut"},
    {0x320D, 0, 0, destroyEnablePreLoadCut, "VlmDestroyEnablePreLoadCut"},
    {0x320E, 0, 1, setRouteId, "VlmSetRouteId"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Fourteen natives and the terminator row; the numbers run from 0x3200 to 0x320E with no entry for
// 0x3203.
static_assert(std::size(kTable) == 15);
} // namespace

const QlkNativeFunction* VlmModule::table() const { return kTable; }

} // namespace quill
