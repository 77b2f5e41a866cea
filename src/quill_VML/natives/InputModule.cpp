// The input natives' handlers and table.
#include "quill_VML/natives/InputModule.h"

#include <iterator>

#include "quill_VML/input/QlkInputObjects.h"

namespace quill {

namespace {
// Scripts query and steer the mouse, the keys and the pads through these handlers. createFrame
// puts the shared InputModuleContext in the frame's module field; ctx casts it back, and mouse,
// key and pad pick their object from it, answering null when the context or the object is absent.
// A handler then gives 0 or, in mouseGetRect, -1, so the call still ends with a result. kTable
// links the native numbers to the handlers.
InputModuleContext* ctx(const WeaverCall& c) { return static_cast<InputModuleContext*>(c.module); }
QlkMouseInput* mouse(const WeaverCall& c) { return ctx(c) ? ctx(c)->mouse : nullptr; }
QlkKeyInput* key(const WeaverCall& c) { return ctx(c) ? ctx(c)->key : nullptr; }
void give(WeaverCall& c, std::int32_t v) { c.setResult(QlVariant(v)); }
// A negative argument wraps to a large unsigned value, -1 to 4294967295.
std::uint32_t u(const WeaverCall& c, int i) { return static_cast<std::uint32_t>(c.arg(static_cast<std::uint32_t>(i)).toInt()); }

// padArgument is the position of the optional pad number: 2 for padSetRepeat, 1 for the other pad
// natives. The default has to be filled in before the argument is read, so that an omitted number
// selects pad 0. The provider is tested first because calling an empty std::function throws.
QlkPadInput* pad(WeaverCall& c, std::uint32_t padArgument)
{
    c.fillDefault(padArgument, QlVariant(0));
    std::int32_t number = c.arg(padArgument).toInt();
    InputModuleContext* x = ctx(c);
    return x && x->padProvider ? x->padProvider(number) : nullptr;
}

void padOn(WeaverCall& c) { QlkPadInput* p = pad(c, 1); give(c, p ? p->padOn(u(c, 0), 0) : 0); }
void padPress(WeaverCall& c) { QlkPadInput* p = pad(c, 1); give(c, p ? p->padPress(u(c, 0)) : 0); }
void padRelease(WeaverCall& c) { QlkPadInput* p = pad(c, 1); give(c, p ? p->padRelease(u(c, 0)) : 0); }
void padGetAnalog(WeaverCall& c) { QlkPadInput* p = pad(c, 1); give(c, p ? p->padGetAnalog(u(c, 0)) : 0); }
void padSetRepeat(WeaverCall& c)
{
    QlkPadInput* p = pad(c, 2);
    if (p)
        p->setPadRepeat(c.arg(0).toInt(), c.arg(1).toInt());
    give(c, p ? 1 : 0);
}

void mouseOn(WeaverCall& c) { give(c, mouse(c) ? mouse(c)->mouseOn(u(c, 0), 0) : 0); }
void mousePress(WeaverCall& c) { give(c, mouse(c) ? mouse(c)->mousePress(u(c, 0)) : 0); }
void mouseRelease(WeaverCall& c) { give(c, mouse(c) ? mouse(c)->mouseRelease(u(c, 0)) : 0); }
// The result is a float when there is a mouse and an integer 0 when there is none. axis indexes a
// three-element array, so it must stay within 0 to 2.
void mouseGetAxis(WeaverCall& c, int axis)
{
    QlkMouseInput* m = mouse(c);
    if (!m) {
        give(c, 0);
        return;
    }
    float at[3] = {0, 0, 0};
    m->getMousePosition(at);
    c.setResult(QlVariant(at[axis]));
}
void mouseGetX(WeaverCall& c) { mouseGetAxis(c, 0); }
void mouseGetY(WeaverCall& c) { mouseGetAxis(c, 1); }
void mouseSetAxis(WeaverCall& c, int axis)
{
    if (QlkMouseInput* m = mouse(c)) {
        float at[3] = {0, 0, 0};
        // The setter takes a whole position, so the current one is read first to keep the other
        // axes: at (10, 20, 0), mouseSetX with 5 writes (5, 20, 0).
        m->getMousePosition(at);
        at[axis] = c.arg(0).toFloat();
        m->setMousePosition(at);
    }
    give(c, 0);
}
void mouseSetX(WeaverCall& c) { mouseSetAxis(c, 0); }
void mouseSetY(WeaverCall& c) { mouseSetAxis(c, 1); }
void mouseMove(WeaverCall& c, int axis)
{
    QlkMouseInput* m = mouse(c);
    if (!m) {
        give(c, 0);
        return;
    }
    float move[4];
    m->getMouseMove(move);
    c.setResult(QlVariant(move[axis]));
}
void mouseGetMoveX(WeaverCall& c) { mouseMove(c, 0); }
void mouseGetMoveY(WeaverCall& c) { mouseMove(c, 1); }
void mouseSetRect(WeaverCall& c)
{
    QlkMouseInput* m = mouse(c);
    if (m) {
        std::int32_t number = c.arg(0).toInt();
        // Tested while still signed; converted first, -1 would pass as rectangle 4294967295.
        if (number >= 0)
            m->addMouseRect(static_cast<std::uint32_t>(number), c.arg(1).toFloat(), c.arg(2).toFloat(),
                            c.arg(3).toFloat(), c.arg(4).toFloat(), 0);
    }
    give(c, 0);
}
void mouseRemoveRect(WeaverCall& c)
{
    // An omitted number reaches removeMouseRect as -1; the value stays signed all the way.
    c.fillDefault(0, QlVariant(-1));
    if (QlkMouseInput* m = mouse(c))
        m->removeMouseRect(c.arg(0).toInt());
    give(c, 0);
}
void mouseCheckRectOn(WeaverCall& c) { give(c, mouse(c) ? mouse(c)->checkRectOn(u(c, 0)) : 0); }
// The answer is reduced to 1 or 0, whereas mouseCheckRectOn hands its value over unchanged.
void mouseCheckRectIn(WeaverCall& c) { give(c, mouse(c) && mouse(c)->checkRectIn(u(c, 0)) ? 1 : 0); }
void mouseCheckRectOut(WeaverCall& c) { give(c, mouse(c) && mouse(c)->checkRectOut(u(c, 0)) ? 1 : 0); }
void mouseGetRect(WeaverCall& c)
{
    c.fillDefault(0, QlVariant(0));
    c.fillDefault(1, QlVariant(-1));
    give(c, mouse(c) ? mouse(c)->getRect(c.arg(0).toInt(), c.arg(1).toInt()) : -1);
}
void mouseClickRect(WeaverCall& c)
{
    QlkMouseInput* m = mouse(c);
    if (!m) {
        give(c, 0);
        return;
    }
    // A button the call did not pass reads as button 0.
    std::uint32_t number = u(c, 0), button = u(c, 1);
    // checkRectOn is asked only once mouseRelease has answered nonzero for the button, and its
    // value must then be positive. Either test failing gives 0.
    give(c, m->mouseRelease(button) && m->checkRectOn(number) > 0 ? 1 : 0);
}
void keyOn(WeaverCall& c) { give(c, key(c) ? key(c)->keyOn(u(c, 0), 0) : 0); }
void keyPress(WeaverCall& c) { give(c, key(c) ? key(c)->keyPress(u(c, 0)) : 0); }
void keyRelease(WeaverCall& c) { give(c, key(c) ? key(c)->keyRelease(u(c, 0)) : 0); }

constexpr QlkNativeFunction kTable[] = {
    {0x3000, 0, 2, padOn, "PadOn"},
    {0x3001, 0, 2, padPress, "PadPress"},
    {0x3002, 0, 2, padRelease, "PadRelease"},
    {0x3003, 0, 2, padGetAnalog, "PadGetAnalog"},
    {0x3004, 0, 2, padSetRepeat, "PadSetRepeat"},
    {0x3005, 0, 1, mouseOn, "MouseOn"},
    {0x3006, 0, 1, mousePress, "MousePress"},
    {0x3007, 0, 1, mouseRelease, "MouseRelease"},
    {0x3008, 0, 0, mouseGetX, "MouseGetX"},
    {0x3009, 0, 1, mouseSetX, "MouseSetX"},
    {0x300A, 0, 0, mouseGetY, "MouseGetY"},
    {0x300B, 0, 1, mouseSetY, "MouseSetY"},
    {0x300C, 0, 0, mouseGetMoveX, "MouseGetMoveX"},
    {0x300D, 0, 0, mouseGetMoveY, "MouseGetMoveY"},
    {0x300E, 0, 5, mouseSetRect, "MouseSetRect"},
    {0x300F, 0x800, 1, mouseRemoveRect, "MouseRemoveRect"},
    {0x3010, 0, 1, mouseCheckRectOn, "MouseCheckRectOn"},
    {0x3011, 0, 1, mouseCheckRectIn, "MouseCheckRectIn"},
    {0x3012, 0, 1, mouseCheckRectOut, "MouseCheckRectOut"},
    {0x3013, 0x800, 2, mouseGetRect, "MouseGetRect"},
    {0x3014, 0, 1, mouseClickRect, "MouseClickRect"},
    {0x3015, 0, 1, keyOn, "KeyOn"},
    {0x3016, 0, 1, keyPress, "KeyPress"},
    {0x3017, 0, 1, keyRelease, "KeyRelease"},
    {kNativeTerminator, 0, 0, nullptr, nullptr},
};
// Twenty-four natives, 0x3000 to 0x3017, and the terminator row.
static_assert(std::size(kTable) == 25);
} // namespace

const QlkNativeFunction* InputModule::table() const { return kTable; }

WeaverCall* InputModule::createFrame(WeaverScript& caller)
{
    WeaverCall* call = WeaverNativeModule::createFrame(caller);
    // A null frame goes back to the caller untouched; otherwise the context is set here, before
    // ctx needs it.
    if (call)
        call->module = _context;
    return call;
}

} // namespace quill
