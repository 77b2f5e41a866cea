// The command executor, the messages to script-carrying spangles and the key-track interpolation functions.
#include "quill_VML/spangle/SpangleCommands.h"

#include <cstring>
#include <iterator>

#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/weaver/WeaverRandom.h"

namespace quill {

// Applies a command to a spangle tree, delivers integers and events to script-carrying children,
// and computes values between two animation keys. executeCommand resolves a target from the
// command's kind and sub, then switches on the kind: some kinds act on nodes, others reach
// process-wide slots. Those slots are function-local statics that start null and are returned by
// reference, so they are installed by assignment and tested for null before use. Command kind 6
// leads into the messages through postIntAll and postInt. interpolate works on raw 32-bit words
// and chooses its arithmetic by value type, with the fraction computed beforehand by
// keyFractionFloat or keyFractionFixed.
SpangleCommandQueue*& commandQueue()
{
    static SpangleCommandQueue* queue = nullptr;  // the named command queue
    return queue;
}
std::vector<Spangle*>*& scriptList()
{
    static std::vector<Spangle*>* list = nullptr;  // the named script list
    return list;
}
std::vector<std::int32_t>*& scriptParameterArea()
{
    static std::vector<std::int32_t>* area = nullptr;  // the named script-parameter area
    return area;
}
SpangleHostService& spangleHostService()
{
    static SpangleHostService service = nullptr;  // the host's service slot
    return service;
}

void SpangleCommandQueue::append(const Entry& e)
{
    // A disabled kind 0 entry is dropped and cannot fall through to others. enable1 gates kind 1
    // alone; the remaining kinds are queued whatever the two switches say.
    if (e.kind == 0) {
        if (enable0)
            kind0.push_back(e);
    } else if (e.kind != 1 || enable1) {
        others.push_back(e);
    }
}

namespace {

std::uint32_t dataKind(const Spangle* s) { return s->data ? s->data->kind : 0xFFFFFFFFu; }

Spangle* commandTarget(Spangle& s, std::uint32_t kind, std::uint32_t sub)
{
    // Sub 0 starts kinds 2, 4, 7 and 8 at the first child, so a node does not address itself
    // through them; subs 3 to 5 name the node itself. Sub 1 means the parent for kind 0 but the
    // first of the siblings, possibly the node itself, for the rest. Null is a normal result, and
    // executeCommand tests for it.
    switch (sub) {
    case 0:
        return (kind == 2 || kind == 4 || kind == 7 || kind == 8) ? s.firstChild : &s;
    case 1:
        return kind == 0 ? s.parent : (s.parent ? s.parent->firstChild : nullptr);
    case 2:
        return s.root();
    default:
        return nullptr;
    }
}

template <typename F> void eachCollected(Spangle* from, std::uint32_t kind, F f)
{
    if (!from || !from->collectByKind(kind))
        return;
    // Iterates over a copy because f may lead to another collection on the same node, which would
    // change collected in the middle of the walk.
    std::vector<Spangle*> found = from->collected;
    for (Spangle* s : found)
        f(*s);
}

void setVariant(Spangle& s, const SpangleCommand& c)
{
    if (c.flag == 0)
        s.setVariantInt(c.b, c.c);
    else
        s.setVariantFloat(c.b, c.d);
}

} // namespace

void executeCommand(Spangle& s, const SpangleCommand& c, std::int32_t arg)
{
    Spangle* target = commandTarget(s, c.kind, c.sub);
    switch (c.kind) {
    case 0:
        // The repeat word is raised to at least 1 and d loses its fraction, so c = 0 and d = 2.7
        // arrive as 1 and 2. motion takes its arguments in the order a, c, d, b, e.
        if (target)
            target->motion(c.a, c.c < 1 ? 1 : c.c, static_cast<std::int32_t>(c.d), c.b, -1);
        break;
    case 1: {
        if (c.sub == 0) {
            s.state(c.a, arg, c.c != 0);
        } else if (c.sub == 1 || c.sub == 2) {
            Spangle* from = c.sub == 1 ? (s.parent ? s.parent->firstChild : nullptr) : s.root();
            Spangle* victim = from ? from->findByKind(std::uint32_t(c.a)) : nullptr;
            // Erased nodes leave the searches, so each round finds the next one.
            for (int guard = 0; victim && guard < 100000; ++guard) {
                if (c.c && victim->parent)
                    victim->parent->timerOp(c.a, 0);
                victim->erase();
                victim = from->findByKindAndNumber(std::uint32_t(c.a), arg);
            }
        } else if (c.sub == 3) {
            if (c.c)
                s.timerOp(c.a, 0);
            s.erase();
        } else if (c.sub == 4) {
            for (Spangle* up = s.parent; up; up = up->parent) {
                // With c set, each ancestor passed on the way up gets the timer call, including
                // the one that matches. Only the nearest match is erased, and an arg of -1 accepts
                // any number.
                if (c.c)
                    up->timerOp(c.a, 0);
                if (dataKind(up) == std::uint32_t(c.a) && (arg == -1 || up->number == arg)) {
                    up->erase();
                    break;
                }
            }
        }
        break;
    }
    case 2: {
        std::int32_t value = c.b;
        // A negative c means b is used as it stands. Otherwise b and c bound a random pick in
        // either order: b = 5 and c = 2 give lo = 2 and hi = 5, and randomUpTo receives 4, the
        // count of values from 2 to 5.
        if (c.c >= 0) {
            std::int32_t lo = c.c < c.b ? c.c : c.b, hi = c.c < c.b ? c.b : c.c;
            value = lo + std::int32_t(WeaverRandom::instance().randomUpTo(std::uint32_t(hi - lo + 1)));
        }
        if (c.sub <= 2 && target)
            target->sectionOp(c.a, value, -1);
        else if (c.sub == 3 || c.sub == 4)
            s.gotoSectionById(value);
        else if (c.sub == 5)
            s.sectionNext(c.a, value, -1);
        break;
    }
    case 3:
        // The queued entry has kind 0, so enable0 decides whether it is kept; the command's own
        // kind travels in the entry's second word. Without a queue the command has no effect.
        if (SpangleCommandQueue* q = commandQueue())
            q->append({0, 3, 0.0f, c.a, c.b, c.c});
        break;
    case 4:
        if (c.sub == 3)
            setVariant(s, c);
        else if (c.sub == 4 && s.parent)
            setVariant(*s.parent, c);
        else if (c.sub == 5) {
            setVariant(s, c);
            eachCollected(s.firstChild, std::uint32_t(c.a), [&](Spangle& t) { setVariant(t, c); });
        } else if (c.sub <= 2)
            eachCollected(target, std::uint32_t(c.a), [&](Spangle& t) { setVariant(t, c); });
        // Sub 100 names an object by a command's 32-bit result word, which cannot hold
        // an object's address here: no kind of this library stores one, so it does nothing.
        break;
    case 5:
        // An index outside the area is ignored. a = 0 stores c and a = 1 adds it: a slot holding 7
        // with c = 3 becomes 3 or 10. With another a the slot keeps its value.
        if (std::vector<std::int32_t>* area = scriptParameterArea())
            if (c.b >= 0 && std::size_t(c.b) < area->size())
                (*area)[std::size_t(c.b)] = c.a == 0 ? c.c : (*area)[std::size_t(c.b)] + (c.a == 1 ? c.c : 0);
        break;
    case 6:
        postIntAll(c.a);
        break;
    case 7:
        if (c.sub == 3 || c.sub == 4)
            s.setFlag(c.b != 0);
        else if (c.sub == 5) {
            s.setFlag(c.b != 0);
            if (s.firstChild)
                s.firstChild->setFlagTree(c.b != 0);
        } else if (c.sub <= 2 && target) {
            // c = 0 flags through setFlagTree without looking at kinds; otherwise only the
            // collected nodes of kind a are flagged.
            if (c.c == 0)
                target->setFlagTree(c.b != 0);
            else
                eachCollected(target, std::uint32_t(c.a), [&](Spangle& t) { t.setFlag(c.b != 0); });
        }
        break;
    case 8:
        if (c.sub == 3 || c.sub == 4)
            s.timerOp(c.b, c.c);
        else if (c.sub == 5) {
            s.timerOp(c.b, c.c);
            eachCollected(s.firstChild, std::uint32_t(c.a), [&](Spangle& t) { t.timerOp(c.b, c.c); });
        } else if (c.sub <= 2)
            eachCollected(target, std::uint32_t(c.a), [&](Spangle& t) { t.timerOp(c.b, c.c); });
        break;
    case 9:
        // A non-zero b makes c an offset: on layer 3 with c = 2 the call receives 5, while b = 0
        // passes 2.
        s.setLayer(c.b ? s.layer + c.c : c.c);
        break;
    case 10:
        // Parameters go to the root, where key condition 7 reads them back; storing b = 0 under a
        // key makes that condition hold for the whole tree.
        s.root()->setIntParam(std::uint32_t(c.a), c.b, c.c, 0);
        break;
    case 11:
        if (SpangleHostService service = spangleHostService())
            service(c.a, c.b, c.c);
        break;
    case 12:
        if (c.a == 0)
            WeaverRandom::instance().seedRandom(std::uint32_t(c.b));
        else
            WeaverRandom::instance().reseedFromClock();
        break;
    default:
        break;
    }
}

namespace {
// The owner of a cut's messages: the spangle with data, else its first child; a child whose data is no cut is left.
Spangle* messageOwner(Spangle* owner)
{
    if (!owner)
        return nullptr;
    if (owner->data)
        return owner;
    Spangle* child = owner->firstChild;
    // A first child without data passes this test and is returned, and so is a null child, which
    // is why the callers check the result once more.
    if (child && child->data && child->data->typeId != 5)
        return nullptr;
    return child;
}
} // namespace

void broadcastMotion(Spangle* owner, std::int32_t motion, std::int32_t b)
{
    // The children get the same call that command kind 0 makes with a repeat of 1 and a zero
    // fourth word. Children are not filtered by script or by flags here.
    if ((owner = messageOwner(owner)))
        for (Spangle* c = owner->firstChild; c; c = c->nextSibling)
            c->motion(motion, 1, 0, b, -1);
}

void broadcastState(Spangle* owner, std::int32_t v)
{
    if ((owner = messageOwner(owner)))
        for (Spangle* c = owner->firstChild; c; c = c->nextSibling)
            c->state(v, -1, 0);
}

void postInt(Spangle* owner, std::int32_t v)
{
    if (!(owner = messageOwner(owner)))
        return;
    // Two different flag words are tested: bit 2 of the child's own flags excludes it, while bit 2
    // of script.flags is what carriesScript needs. A script with its error bit set receives no
    // more posts.
    for (Spangle* c = owner->firstChild; c; c = c->nextSibling)
        if (c->carriesScript() && !(c->flags & 4) && !(c->script.flags & 2))
            c->script.posts.push_back(v);
    // The owner records the latest value even if no child accepted it.
    owner->script.messageValue = v;
}

void postIntAll(std::int32_t v)
{
    // The opt-out bit is read from the listed spangle itself, before postInt possibly moves on to
    // its first child.
    if (std::vector<Spangle*>* list = scriptList())
        for (Spangle* owner : *list)
            if (owner && !(owner->script.flags & 0x10))
                postInt(owner, v);
}

void unwatch(Spangle* owner, std::uint32_t kind)
{
    if (!(owner = messageOwner(owner)))
        return;
    for (Spangle* c = owner->firstChild; c; c = c->nextSibling) {
        if (!c->carriesScript())
            continue;
        auto& w = c->script.watch;
        for (auto it = w.begin(); it != w.end(); ++it)
            if (*it && dataKind(*it) == kind) {
                // The pointer is saved and its entry removed before erase runs, so the watch list
                // no longer holds the node by then. Removal invalidates the iterator, and the
                // return ends both loops: one call drops at most one node, the first match in
                // child order.
                Spangle* found = *it;
                w.erase(it);
                found->erase();
                return;
            }
    }
}

void sendEvent(Spangle* owner, std::int32_t key, std::int32_t event)
{
    if (!(owner = messageOwner(owner)))
        return;
    // An event is accepted only while the child's event is -1, so one still pending is not
    // overwritten and the new one is lost for that child. Several children sharing a key can all
    // receive it.
    for (Spangle* c = owner->firstChild; c; c = c->nextSibling)
        if (c->carriesScript() && !(c->flags & 4) && c->script.key == key && !(c->script.flags & 2) &&
            c->script.event == -1) {
            c->script.event = event, c->script.eventArgument = 0, c->script.messageValue = 0, c->script.eventState = 6;
        }
}

int setScriptValue(Spangle* s, std::int32_t v)
{
    s->script.scriptValue = v;
    return 1;
}

int clearInts(Spangle* s)
{
    s->script.values.clear();
    return 1;
}

int appendInt(Spangle* s, std::int32_t v)
{
    // Zero and negative values are refused with a 0 result and leave the list as it was.
    if (v < 1)
        return 0;
    s->script.values.push_back(v);
    return 1;
}

std::int32_t findChildIndex(Spangle* owner, std::int32_t key)
{
    if (!owner || !owner->data)
        return -1;
    const auto& keys = owner->data->childKeys;
    // Duplicate keys resolve to the lowest index.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return std::int32_t(i);
    return -1;
}

namespace {

float asFloat(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
std::uint32_t bitsOf(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

bool floatForm(std::uint32_t form, const KeyValue& ka, const KeyValue& kb, float t, std::uint32_t* out)
{
    // The control value comes from the earlier key. Products are formed in double and narrowed at
    // chosen places, so moving a cast can change the last bits of a result.
    double a = asFloat(ka.bits), b = asFloat(kb.bits), ctl = asFloat(ka.control), u = 1.0 - double(t);
    float r;
    switch (form) {
    case kStep:
        r = t < 1.0f ? float(a) : float(b);
        break;
    case kLinear:
        r = float(float(u) * a + b * t);
        break;
    // The control value pulls the curve without lying on it: a = 0, control = 8, b = 8 at t = 0.5
    // give 0 + 4 + 2 = 6.
    case kQuadratic:
        r = float(float(u * u) * a + float(2.0 * u * t) * ctl + float(double(t) * t) * b);
        break;
    case kSmooth: {
        double t2 = double(t) * t, t3 = t2 * t;
        r = float(float(2 * t3 - 3 * t2 + 1) * a + float(3 * t2 - 2 * t3) * b);
        break;
    }
    case kEase: {
        // Control e sets the starting slope as a share of the range, and e = 1 is a straight line.
        // From 0 to 10 at t = 0.5, e = 0.5 gives 2.5 + 1.25 = 3.75 and e = 1.5 gives 2.5 + 3.75 =
        // 6.25. Both branches reach b at t = 1.
        double range = b - a, e = ctl;
        if (e <= 1.0)
            r = float(a + float(e * range) * t + float(range - e * range) * double(t) * t);
        else
            r = float(a + float((2 - e) * range) * t - float(range - (2 - e) * range) * (double(t) - 2) * t);
        break;
    }
    default:
        return false;
    }
    *out = bitsOf(r);
    return true;
}

// One channel of the fixed forms; signed channels shift arithmetically, unsigned ones logically.
bool fixedForm(std::uint32_t form, std::int64_t a, std::int64_t b, std::int64_t ctl, std::int64_t t, bool isSigned,
               std::int64_t* out)
{
    switch (form) {
    case kStep:
        *out = t < 4096 ? a : b;
        return true;
    case kLinear: {
        // The signed shift rounds down, not toward zero: halfway from -1 to 0 the sum is -2048 and
        // the result -1. The unsigned path keeps the low 32 bits before shifting, so key values
        // must stay below 2^20 to come through whole.
        std::int64_t v = (4096 - t) * a + t * b;
        *out = isSigned ? (v >> 12) : std::int64_t(std::uint64_t(std::uint32_t(v)) >> 12);
        return true;
    }
    // Each weight is cut back to 12 fraction bits before use, and adding 2048 rounds the final
    // shift to nearest.
    case kQuadratic:
        *out = ((((4096 - t) * (4096 - t)) >> 12) * a + ((2 * t * (4096 - t)) >> 12) * ctl + ((t * t) >> 12) * b + 2048) >> 12;
        return true;
    case kSmooth: {
        // At t = 1024, s is 768 and q is 128, so b weighs 640 of 4096; from 0 to 100 that gives
        // 15. The two weights always add up to 4096.
        std::int64_t s = ((t * t) >> 12) * 3, q = ((((t * t) >> 12) * t) >> 12) * 2;
        *out = ((q - s + 4096) * a + (s - q) * b) >> 12;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool interpolate(std::uint32_t type, std::uint32_t form, const KeyValue& a, const KeyValue& b, float tFloat,
                 std::int32_t tFixed, std::uint32_t* out)
{
    std::int64_t r;
    switch (type) {
    case 2:
        return floatForm(form, a, b, tFloat, out);
    case 0:
    case 6:
        if (form == kEase || !fixedForm(form, std::int32_t(a.bits), std::int32_t(b.bits), std::int32_t(a.control), tFixed,
                                        true, &r))
            return false;
        *out = std::uint32_t(r);
        return true;
    case 1:
        if (form != kStep && form != kLinear)
            return false;
        fixedForm(form, a.bits, b.bits, 0, tFixed, false, &r);
        *out = std::uint32_t(r);
        return true;
    case 3: {
        if (form == kEase || form > kSmooth || form == 3)
            return false;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // Channels are blended one byte at a time so that no carry crosses into a neighbour:
            // 0xFF toward 0 at t = 2048 yields 0x7F.
            std::int64_t ca = (a.bits >> (8 * k)) & 0xFF, cb = (b.bits >> (8 * k)) & 0xFF, cc = (a.control >> (8 * k)) & 0xFF;
            fixedForm(form, ca, cb, cc, tFixed, true, &r);
            v |= (std::uint32_t(r) & 0xFF) << (8 * k);
        }
        *out = v;
        return true;
    }
    case 7:
    case 8:
        if (form != kStep)
            return false;
        *out = tFixed < 4096 ? a.bits : b.bits;
        return true;
    default:
        return false;
    }
}

float keyFractionFloat(std::uint32_t aTime, std::uint32_t bTime, std::uint32_t time)
{
    // The subtraction is unsigned, so time must not lie before aTime. Keys at 10 and 30 with time
    // 15 give 0.25, or 1024 in the fixed version, which widens to 64 bits before its shift.
    return bTime == aTime ? 1.0f : float(time - aTime) / float(bTime - aTime);
}

std::int32_t keyFractionFixed(std::uint32_t aTime, std::uint32_t bTime, std::uint32_t time)
{
    // Two keys at one time would divide by zero: the segment counts as ended.
    return bTime == aTime ? 4096 : std::int32_t((std::int64_t(time - aTime) << 12) / std::int64_t(bTime - aTime));
}

std::int32_t jumpKey(std::int32_t current, std::int32_t target, bool relative, std::int32_t keyCount, bool looping)
{
    // An empty track returns before the modulo below could divide by zero.
    if (keyCount <= 0)
        return 0;
    std::int32_t k = relative ? current + target : target;
    // The second modulo brings negative remainders back into range: with 5 keys, a jump of -3 from
    // key 1 gives -2 and lands on key 3. Without looping the same jump stops at key 0.
    if (looping)
        return ((k % keyCount) + keyCount) % keyCount;
    return k < 0 ? 0 : (k >= keyCount ? keyCount - 1 : k);
}

} // namespace quill
