// The spangle tree: creation, searches, counts, matrices, parameters, sections and the release of erased nodes.
#include "quill_VML/spangle/Spangle.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "quill_VML/spangle/QlkRegistryMessages.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/weaver/WeaverRandom.h"

namespace quill {

namespace {
// Matrices here are 16 floats for row vectors: the three axes start at words 0, 4 and 8, and the
// translation sits in words 12 to 14.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kEpsilon = 1.1920929e-07f;
// Copies the bits and does no conversion, so a float can share the integer words of a parameter
// record and come back unchanged through bitsFloat.
std::uint32_t floatBits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
float bitsFloat(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
// Reads through the pointer, so a caller must rule out null first.
bool live(const Spangle* s) { return !(s->flags & Spangle::kErased); }
} // namespace

// The node keeps the pointer to its entry and no copy of it, so the entry must outlive the node.
// Each resident list is capped at 256 records whatever size the entry asks for; findCommandResult
// therefore checks both the entry's size and the vector's.
Spangle::Spangle(const SpangleData* d) : data(d)
{
    std::memcpy(baseMatrix, kIdentity, sizeof baseMatrix);
    std::memcpy(_ownMatrix, kIdentity, sizeof _ownMatrix);
    if (d) {
        resident1.resize(d->residentSizes[0] < 256 ? d->residentSizes[0] : 256);
        resident2.resize(d->residentSizes[1] < 256 ? d->residentSizes[1] : 256);
    }
}

// Deletes the children recursively but not the siblings of this node. The caller must unlink a
// node from its parent's list before deleting it, or the list keeps a dangling pointer.
Spangle::~Spangle()
{
    // Children belong to their parent.
    Spangle* c = firstChild;
    // The next pointer is read before the delete, since the child's memory is gone afterwards.
    while (c) {
        Spangle* n = c->nextSibling;
        delete c;
        c = n;
    }
}

// Appends at the tail, so searches meet children in the order they were added. Clearing
// nextSibling means that one node is added, not a chain, and the child must not still hang in
// another list.
void Spangle::addChild(Spangle* child)
{
    child->parent = this;
    child->nextSibling = nullptr;
    Spangle** at = &firstChild;
    while (*at)
        at = &(*at)->nextSibling;
    *at = child;
}

// A repeated id below directLimit replaces the earlier function. A repeated id in a bucket is
// appended behind it, and find returns the earlier one.
void SpangleRegistry::add(std::uint32_t fid, void* function)
{
    if (fid < directLimit)
        direct[fid] = function;
    else
        buckets[fid % kBuckets].push_back({function, fid});
}

// With error set the tables are not consulted, so the lookup ends in null. Every null result posts
// messageCode with the id as text, so probing for an optional id also produces a message.
void* SpangleRegistry::find(std::uint32_t fid, int messageCode) const
{
    void* f = nullptr;
    if (!error) {
        if (fid < directLimit)
            f = direct[fid];
        else
            for (const Entry& e : buckets[fid % kBuckets])
                if (e.id == fid) {
                    f = e.function;
                    break;
                }
    }
    if (!f) {
        char text[16];
        std::snprintf(text, sizeof text, "%4d", static_cast<int>(fid));
        postMessage(messageCode, text);
    }
    return f;
}

// Returns a reference to the pointer so that a host can install its registry by assignment. While
// it is null, findFactory and createSpangle return null.
SpangleRegistry*& factoryRegistry()
{
    static SpangleRegistry* registry = nullptr;  // the named factory registry: installed by a host, never here
    return registry;
}

SpangleRegistry*& commandRegistry()
{
    static SpangleRegistry* registry = nullptr;  // the named command registry
    return registry;
}

// The table holds untyped pointers, so what was registered must really have the Factory signature,
// because the cast checks nothing. Message code 1 marks a missing factory, 2 a missing command.
Spangle::Factory findFactory(std::uint32_t fid)
{
    SpangleRegistry* r = factoryRegistry();
    return r ? reinterpret_cast<Spangle::Factory>(r->find(fid, 1)) : nullptr;
}

Spangle::Command findCommand(std::uint32_t fid)
{
    SpangleRegistry* r = commandRegistry();
    return r ? reinterpret_cast<Spangle::Command>(r->find(fid, 2)) : nullptr;
}

// Picks the factory by the entry's typeId and leaves building the node to it. Null means that the
// control, registry, entry or factory was missing, or that the factory itself returned null.
Spangle* createSpangle(Spangle* parent, QlkSglDataControl* control, std::int32_t index, std::int32_t arg)
{
    if (!control || !factoryRegistry())
        return nullptr;
    const SpangleData* e = control->entry(index);
    if (!e)
        return nullptr;
    Spangle::Factory f = findFactory(e->typeId);
    if (!f)
        return nullptr;
    SpangleCreation creation;
    creation.arg = arg;
    return f(parent, *control, *e, creation);
}

// Searches depth first: this node, its subtree, then the following siblings. Calling it on a
// firstChild thus covers the whole child list. An erased node is skipped along with everything
// below it.
Spangle* Spangle::findByKind(std::uint32_t kind)
{
    for (Spangle* s = this; s; s = s->nextSibling) {
        if (!live(s))
            continue;
        if (s->data && s->data->kind == kind)
            return s;
        if (s->firstChild)
            if (Spangle* f = s->firstChild->findByKind(kind))
                return f;
    }
    return nullptr;
}

Spangle* Spangle::findByKindAndNumber(std::uint32_t kind, std::int32_t n)
{
    for (Spangle* s = this; s; s = s->nextSibling) {
        if (!live(s))
            continue;
        if (s->data && s->data->kind == kind && s->number == n)
            return s;
        if (s->firstChild)
            if (Spangle* f = s->firstChild->findByKindAndNumber(kind, n))
                return f;
    }
    return nullptr;
}

Spangle* Spangle::findById(std::int32_t wanted)
{
    for (Spangle* s = this; s; s = s->nextSibling) {
        if (!live(s))
            continue;
        if (s->id == wanted)
            return s;
        if (s->firstChild)
            if (Spangle* f = s->firstChild->findById(wanted))
                return f;
    }
    return nullptr;
}

// Erased nodes do not count as matches, but their children are still searched, so this can be true
// where findByKind returns null.
bool Spangle::containsKind(std::uint32_t kind) const
{
    for (const Spangle* s = this; s; s = s->nextSibling) {
        if (live(s) && s->data && s->data->kind == kind)
            return true;
        if (s->firstChild && s->firstChild->containsKind(kind))
            return true;
    }
    return false;
}

Spangle* Spangle::root()
{
    Spangle* s = this;
    while (s->parent)
        s = s->parent;
    return s;
}

// Selector 0 searches below this node, 1 the parent's child list including this node, and 2 the
// tree from its root. Selectors 3 and 4 ignore kind and return this node or its parent, which is
// null at the root.
Spangle* Spangle::resolveTarget(std::int32_t which, std::uint32_t kind)
{
    switch (which) {
    case 0:
        return firstChild ? firstChild->findByKind(kind) : nullptr;
    case 1:
        return parent && parent->firstChild ? parent->firstChild->findByKind(kind) : nullptr;
    case 2:
        return root()->findByKind(kind);
    case 3:
        return this;
    case 4:
        return parent;
    default:
        return nullptr;
    }
}

SpangleComponent* Spangle::findComponent(std::int32_t kind, std::int32_t n)
{
    if (n < 0)
        n = 0;
    // The countdown runs only after the kind matches, so n numbers the matching components. With
    // kinds 100, 5, 100 and n = 1, the first 100 lowers n to 0, 5 is passed over and the third
    // component is returned.
    for (auto& c : components)
        if (c && c->kind() == kind && n-- == 0)
            return c.get();
    return nullptr;
}

// The first match wins, in the order resident1, current commands, resident2. A return of 0 can
// mean that the key is absent or that the stored result is 0.
std::uint32_t Spangle::findCommandResult(std::uint32_t key) const
{
    std::size_t first = data ? data->residentSizes[0] : 0, second = data ? data->residentSizes[1] : 0;
    for (std::size_t i = 0; i < first && i < resident1.size(); ++i)
        if (resident1[i].value == key)
            return resident1[i].result;
    for (const auto& r : commands)
        if (r.value == key)
            return r.result;
    for (std::size_t i = 0; i < second && i < resident2.size(); ++i)
        if (resident2[i].value == key)
            return resident2[i].result;
    return 0;
}

// Counts direct children, erased ones included. A negative kind matches them all, even those
// without data.
std::int32_t Spangle::childCount(std::int32_t kind) const
{
    std::int32_t n = 0;
    for (const Spangle* c = firstChild; c; c = c->nextSibling)
        if (kind < 0 || (c->data && c->data->kind == static_cast<std::uint32_t>(kind)))
            ++n;
    return n;
}

// Depth 0 or 1 counts direct children only, 2 adds grandchildren, and a negative depth has no
// limit. It is passed down unchanged when negative; otherwise 3 becomes 2, then 1, where the
// descent stops.
std::int32_t Spangle::descendantCount(std::int32_t kind, std::int32_t depth) const
{
    std::int32_t n = childCount(kind);
    if (depth >= 2 || depth < 0)
        for (const Spangle* c = firstChild; c; c = c->nextSibling)
            n += c->descendantCount(kind, depth < 0 ? depth : depth - 1);
    return n;
}

// Counts this node and its following siblings too, and leaves out erased subtrees, unlike
// childCount.
std::int32_t Spangle::countByKind(std::uint32_t kind) const
{
    std::int32_t n = 0;
    for (const Spangle* s = this; s; s = s->nextSibling) {
        if (!live(s))
            continue;
        if (s->data && s->data->kind == kind)
            ++n;
        if (s->firstChild)
            n += s->firstChild->countByKind(kind);
    }
    return n;
}

// Replaces the earlier result even when nothing is found. The list holds plain pointers, so it
// must be collected again after nodes are deleted.
bool Spangle::collectByKind(std::uint32_t kind)
{
    std::vector<Spangle*> found;
    // The lambda receives itself as a parameter because it cannot refer to its own name while
    // being defined.
    auto walk = [&](auto& self, Spangle* from) -> void {
        for (Spangle* s = from; s; s = s->nextSibling) {
            if (!live(s))
                continue;
            if (s->data && s->data->kind == kind)
                found.push_back(s);
            if (s->firstChild)
                self(self, s->firstChild);
        }
    };
    walk(walk, this);
    collected = std::move(found);
    return !collected.empty();
}

void Spangle::resetSpangle()
{
    clearParams();
    std::memcpy(_matrix, kIdentity, sizeof kIdentity);
    opacity = 1.0f;
    timeRate = 1.0f;
    // Assigns the whole word, so a flag outside kResetFlags is lost, whatever set it.
    flags = kResetFlags;
}

void Spangle::setMatrix(const float m[16]) { std::memcpy(_matrix, m, 16 * sizeof(float)); }

// A negative k gives the node's own matrix; otherwise k counts the components of kind 100 from 0.
// The result is null when there are too few, so callers must check it.
const float* Spangle::getMatrix(std::int32_t k)
{
    if (k < 0)
        return _matrix;
    std::int32_t n = 0;
    for (auto& c : components)
        if (c && c->kind() == 100 && n++ == k)
            return c->matrix;
    return nullptr;
}

// Sets the offset rather than adding to it: moving by 2 and then by 3 leaves 3. The buffer is
// allocated on first use and kept.
void Spangle::translateSpangle(float x, float y, float z)
{
    if (!offsetMatrix)
        offsetMatrix.reset(new float[16]);
    std::memcpy(offsetMatrix.get(), kIdentity, sizeof kIdentity);
    offsetMatrix[12] = x, offsetMatrix[13] = y, offsetMatrix[14] = z;
}

// Covers this node and its descendants but not its siblings, and skips erased subtrees. A kind or
// n of -1 matches everything, and each match gets the same offset.
void Spangle::translateByKind(std::int32_t kind, std::int32_t n, float x, float y, float z)
{
    auto walk = [&](auto& self, Spangle* s) -> void {
        if (!live(s))
            return;
        bool kindMatch = kind == -1 || (s->data && s->data->kind == static_cast<std::uint32_t>(kind));
        if (kindMatch && (n == -1 || s->number == n))
            s->translateSpangle(x, y, z);
        for (Spangle* c = s->firstChild; c; c = c->nextSibling)
            self(self, c);
    };
    walk(walk, this);
}

void Spangle::saveMatrix()
{
    flags |= kMatrixSaved;
    if (!savedMatrix)
        savedMatrix.reset(new float[16]);
    std::memcpy(savedMatrix.get(), _matrix, 16 * sizeof(float));
}

// Computes m = a * m, so for row vectors a acts first and the old m second. If a moves x by 1 and
// m doubles and moves x by 5, the new translation is 1 * 2 + 5 = 7.
void Spangle::multiplyMatrix(float m[16], const float a[16])
{
    // The products go to a separate array because each result row needs the old rows of m. The
    // fourth column is not computed here; it is set to 0, 0, 0, 1 at the end, so both inputs must
    // be affine.
    double r[16];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 4 + j] = double(a[i * 4]) * m[j] + double(a[i * 4 + 1]) * m[4 + j] + double(a[i * 4 + 2]) * m[8 + j];
    for (int j = 0; j < 3; ++j)
        r[12 + j] = double(a[12]) * m[j] + double(a[13]) * m[4 + j] + double(a[14]) * m[8 + j] + m[12 + j];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            m[i * 4 + j] = static_cast<float>(r[i * 4 + j]);
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
}

// Passing null drops the link and leaves the flags of both nodes as they are.
void Spangle::setLink(Spangle* other)
{
    linked = other;
    if (other) {
        flags &= ~kMatrixSaved;
        other->flags |= kLinkedFrom;
    }
}

// Builds a right-handed view matrix whose z axis points from target to eye. With eye (0, 0, 5),
// target at the origin and up (0, 1, 0), the axes come out as identity and out[14] is -5, which
// puts the target in front at z = -5.
void lookAtMatrix(float out[16], const float eye[3], const float target[3], const float up[3])
{
    auto normalise = [](float v[3]) {
        float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A vector of almost no length, as when eye equals target, is left as it is to avoid
        // dividing by zero.
        if (len > kEpsilon)
            v[0] /= len, v[1] /= len, v[2] /= len;
    };
    float z[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    normalise(z);
    float x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
    normalise(x);
    float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    // The axes go into columns, the transpose of the camera's rotation and so its inverse. The
    // translation below must then be the negated dot products and not simply -eye.
    for (int r = 0; r < 3; ++r) {
        out[r * 4] = x[r], out[r * 4 + 1] = y[r], out[r * 4 + 2] = z[r], out[r * 4 + 3] = 0.0f;
    }
    auto dot = [&](const float v[3]) { return eye[0] * v[0] + eye[1] * v[1] + eye[2] * v[2]; };
    out[12] = -dot(x), out[13] = -dot(y), out[14] = -dot(z), out[15] = 1.0f;
}

// Keeps one record per key by removing the old one first, and puts the new one at the front.
// Integer and float setters share the list, so either replaces what the other stored under the
// same key.
void Spangle::setIntParam(std::uint32_t key, std::int32_t a, std::int32_t b, std::int32_t c)
{
    for (auto it = _params.begin(); it != _params.end(); ++it)
        if (it->key == key) {
            _params.erase(it);
            break;
        }
    _params.insert(_params.begin(), {key, std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)});
}

// a and b are stored as bit patterns and c as a plain integer. Nothing records the type:
// getIntParam would read 1.0f as 1065353216.
void Spangle::setFloatParam(std::uint32_t key, float a, float b, std::uint32_t c)
{
    for (auto it = _params.begin(); it != _params.end(); ++it)
        if (it->key == key) {
            _params.erase(it);
            break;
        }
    _params.insert(_params.begin(), {key, floatBits(a), floatBits(b), c});
}

// Null outputs are skipped, and on a missing key the outputs are left untouched, so a caller can
// preset defaults.
bool Spangle::getIntParam(std::uint32_t key, std::int32_t* a, std::int32_t* b, std::int32_t* c) const
{
    for (const auto& p : _params)
        if (p.key == key) {
            if (a)
                *a = std::int32_t(p.a);
            if (b)
                *b = std::int32_t(p.b);
            if (c)
                *c = std::int32_t(p.c);
            return true;
        }
    return false;
}

bool Spangle::getFloatParam(std::uint32_t key, float* a, float* b, std::uint32_t* c) const
{
    for (const auto& p : _params)
        if (p.key == key) {
            if (a)
                *a = bitsFloat(p.a);
            if (b)
                *b = bitsFloat(p.b);
            if (c)
                *c = p.c;
            return true;
        }
    return false;
}

void Spangle::setVariantInt(std::int32_t i, std::int32_t v)
{
    if (i >= 0 && std::size_t(i) < variants.size())
        variants[std::size_t(i)].setInt(v);
}
void Spangle::setVariantFloat(std::int32_t i, float v)
{
    if (i >= 0 && std::size_t(i) < variants.size())
        variants[std::size_t(i)].setFloat(v);
}
void Spangle::setVariantText(std::int32_t i, const char* v)
{
    if (i >= 0 && std::size_t(i) < variants.size())
        variants[std::size_t(i)].setText(v);
}

// Takes an index, not a section id, and ignores one out of range. The section number and timer are
// set before the commands run, so the commands work with the new state.
void Spangle::gotoSection(std::int32_t index, bool keepMatrix)
{
    if (!data || index < 0 || std::size_t(index) >= data->sections.size())
        return;
    std::int32_t previous = section;
    section = index;
    const SpangleSection& s = data->sections[std::size_t(index)];
    // Has to precede the commands, which compare elapsed with their start. With 50 left over from
    // the last section, a command starting at 10 would run at once.
    if ((s.flags & 1) && timer)
        timer->elapsed = 0.0f;
    if (data->flags & 0x200)
        flags &= ~kFlag400;
    // Must come before the assign, because it counts the old list only while that list still has
    // entries.
    retireCommands(false);
    commands.assign(s.commands.size(), SpangleCommandRuntime());
    for (std::size_t i = 0; i < s.commands.size(); ++i)
        runCommand(commands[i], s.commands[i]);
    if (keepMatrix)
        return;
    if (s.matrixMode == 0) {
        sectionMatrix.reset();
        return;
    }
    // The copy bit is read from the section being left, not the one entered. On the first change
    // previous may be -1, and then nothing is copied.
    bool copyPrevious = previous >= 0 && std::size_t(previous) < data->sections.size() &&
                        (data->sections[std::size_t(previous)].flags & 2);
    // Without a copy the base matrix is combined with the existing section matrix: a base x of 5
    // on a section x of 10 gives 15 when neither rotates or scales. With a copy the result is 5.
    if (sectionMatrix && !copyPrevious) {
        multiplyMatrix(sectionMatrix.get(), baseMatrix);
    } else {
        if (!sectionMatrix)
            sectionMatrix.reset(new float[16]);
        std::memcpy(sectionMatrix.get(), baseMatrix, sizeof baseMatrix);
    }
    // Resets the first three rows to identity and leaves words 12 to 15, so the translation
    // survives and rotation and scale are dropped.
    if (s.matrixMode == 1)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                sectionMatrix[r * 4 + c] = r == c ? 1.0f : 0.0f;
}

// Turns a section id into an index. An id of -1 asks for the default, -2 for the current section's
// successor, or the default if it has none. On failure strict gives -1 and otherwise 0, but when
// the default itself is -1 both give 0.
std::int32_t Spangle::resolveSection(std::int32_t sid, bool strict) const
{
    if (!data)
        return strict ? -1 : 0;
    const auto& sections = data->sections;
    const SpangleSection* current =
        section >= 0 && std::size_t(section) < sections.size() ? &sections[std::size_t(section)] : nullptr;
    if (sid == -1)
        sid = data->defaultSection;
    else if (sid == -2)
        sid = current && current->nextId >= 0 ? current->nextId : data->defaultSection;
    if (sid == -1)
        return 0;  // no default section
    // Several sections may share an id. One that belongs to none, or to the current section, is
    // taken at once; failing that, the last match is used. Say two sections have id 7, belonging
    // to 3 and 4: with current id 4 the second is chosen by ownership, with current id 9 because
    // it is last.
    auto lookup = [&](std::int32_t want) -> std::int32_t {
        std::int32_t last = -1;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (sections[i].id != std::uint32_t(want))
                continue;
            last = std::int32_t(i);
            if (sections[i].belongsTo == -1 || (current && section > 0 && sections[i].belongsTo == std::int32_t(current->id)))
                return std::int32_t(i);
        }
        return last;
    };
    std::int32_t r = lookup(sid);
    if (r < 0 && data->defaultSection != -1)
        r = lookup(data->defaultSection);
    if (r < 0)
        return strict ? -1 : 0;
    return r;
}

void Spangle::gotoSectionById(std::int32_t sid)
{
    std::int32_t index = resolveSection(sid, true);
    if (index < 0)
        return;
    // The queued message carries the id, not the index, so -1 and -2 remain symbolic in it. The
    // index found above serves here only to reject unknown ids.
    if (flags & kQueueSections)
        addMessage(0, 0, 0, -1, sid);
    else
        gotoSection(index, false);
}

// The first call draws start and duration and sets state to 1, so later calls keep the same
// timing. Once elapsed reaches start, each further call runs the command again and overwrites its
// result.
void Spangle::runCommand(SpangleCommandRuntime& r, const SpangleCommandDef& def)
{
    if (r.state == 0) {
        r.result = 0;
        r.value = def.value;
        r.state = 1;
        r.start = def.minStart;
        r.duration = def.minDuration;
        WeaverRandom& random = WeaverRandom::instance();
        // Adding 1 to the span and then flooring lets the maximum itself be drawn. For 2 to 5 the
        // span is 4, and a draw of 3.4 gives floor(5.4) = 5. A maximum of 0 or less keeps the
        // minimum unchanged.
        if (def.maxStart > 0.0f)
            r.start = std::floor(def.minStart + random.randomFloat(def.maxStart + 1.0f - def.minStart));
        if (def.maxDuration > 0.0f)
            r.duration = std::floor(def.minDuration + random.randomFloat(def.maxDuration + 1.0f - def.minDuration));
    }
    // Without a timer the time counts as 0, so only commands with a start of 0 or less run.
    float elapsed = timer ? timer->elapsed : 0.0f;
    if (elapsed >= r.start)
        if (Command f = findCommand(def.typeId))
            r.result = f(*this, def, components);
}

// The command list is cleared either way; now decides whether the retired count returns to zero or
// grows by one for a list that was not empty.
void Spangle::retireCommands(bool now)
{
    if (now)
        retiredBlocks = 0;
    else if (!commands.empty())
        ++retiredBlocks;
    commands.clear();
}

void Spangle::updateTimers()
{
    for (Spangle* s = this; s && live(s); s = s->nextSibling) {
        if (s->timer)
            s->timer->advance();
        if (s->firstChild && live(s->firstChild))
            s->firstChild->updateTimers();
    }
}

void Spangle::addMessage(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e)
{
    // The fifth argument is stored third: addMessage(0, 0, 0, -1, 7) stores 0, 0, 7, 0, -1.
    messages.push_back({a, b, e, c, d});
}

// Asks this node, its following siblings and all their descendants, erased ones included. To test
// a single subtree, combine ready() with allReady() on its first child, as releaseErased does.
bool Spangle::allReady() const
{
    for (const Spangle* s = this; s; s = s->nextSibling) {
        if (!s->ready())
            return false;
        if (s->firstChild && !s->firstChild->allReady())
            return false;
    }
    return true;
}

// Does not delete origin, so the caller must test a first child before recursing into it. With two
// ready, erased children, the first is deleted, the second becomes the origin of the recursion,
// and it stays until a later call.
void Spangle::releaseErased(Spangle* origin)
{
    if (!origin)
        return;
    // The owner's word holds ownerValue during the walk and is restored at the end. A return added
    // in between would leave it changed.
    std::int32_t saved = 0;
    if (origin->owner)
        saved = *origin->owner, *origin->owner = origin->ownerValue;
    // The walk unlinks the erased siblings that are ready; the origin itself goes last.
    Spangle** link = &origin->nextSibling;
    origin->retiredBlocks = 0;
    if (origin->timer)
        origin->timer->release(origin);
    if (live(origin) && origin->firstChild) {
        Spangle* child = origin->firstChild;
        if (!live(child) && child->allReady()) {
            origin->firstChild = child->nextSibling;
            child->nextSibling = nullptr;
            delete child;
            if (origin->firstChild)
                releaseErased(origin->firstChild);
        } else {
            releaseErased(child);
        }
    }
    // link addresses the pointer that leads to s. After a deletion it stays put, since *link
    // already names the next node; otherwise it moves on to s's own nextSibling.
    while (Spangle* s = *link) {
        s->retiredBlocks = 0;
        if (s->timer)
            s->timer->release(origin);
        if (live(s)) {
            if (s->firstChild) {
                Spangle* child = s->firstChild;
                // An erased child must be ready along with its whole subtree, because deleting it
                // deletes its descendants too.
                if (!live(child) && child->ready() && (!child->firstChild || child->firstChild->allReady())) {
                    s->firstChild = child->nextSibling;
                    child->nextSibling = nullptr;
                    delete child;
                    if (s->firstChild)
                        releaseErased(s->firstChild);
                } else {
                    releaseErased(child);
                }
            }
            link = &s->nextSibling;
        } else if (s->ready() && (!s->firstChild || s->firstChild->allReady())) {
            *link = s->nextSibling;
            s->nextSibling = nullptr;
            delete s;
        } else {
            link = &s->nextSibling;
        }
    }
    if (origin->owner)
        *origin->owner = saved;
}

void Spangle::setFlag(bool on)
{
    if (on)
        flags |= kFlag400;
    else
        flags &= ~kFlag400;
}

// Covers the following siblings of this node as well as all descendants, erased ones included.
void Spangle::setFlagTree(bool on)
{
    for (Spangle* s = this; s; s = s->nextSibling) {
        s->setFlag(on);
        if (s->firstChild)
            s->firstChild->setFlagTree(on);
    }
}

// Values from 0 to 31 are kept, larger ones become 31, and those below -1 become 0. The value -1
// passes through and is stored as 255 in the unsigned byte.
void Spangle::setLayer(std::int32_t v) { layer = static_cast<std::uint8_t>(v < -1 ? 0 : (v < 31 ? v : 31)); }

} // namespace quill
