// Bramble documents, the instance table's slots and the registry of shown handles.
#include "GameLib/BrambleData.h"

#include <cstring>

#include "basalt/CheckReport.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"

namespace glb {

namespace {
// The two named process-wide objects; a host creates them, the program's start-up does not.
std::unique_ptr<BrambleInstanceTable>& tableSlot()
{
    // Built empty on the first call, so instance() gives null until create() fills it.
    static std::unique_ptr<BrambleInstanceTable> table;
    return table;
}
std::unique_ptr<BrambleRegistry>& registrySlot()
{
    static std::unique_ptr<BrambleRegistry> registry;
    return registry;
}
// applyTarget passes over spangles whose data has another type id.
constexpr std::uint32_t kTargetType = 10014;
} // namespace

BrambleDocument::~BrambleDocument() = default;

// The new document is counted before the old one is dropped, so it cannot be deleted in between.
BrambleDocumentRef& BrambleDocumentRef::operator=(const BrambleDocumentRef& o)
{
    if (this != &o) {
        BrambleDocument* keep = o._doc;
        if (keep)
            ++keep->references;
        drop();
        _doc = keep;
    }
    return *this;
}

// The last reference deletes the document. Clearing the pointer makes a second drop do nothing.
// The count is a plain integer, so references to one document must not change on several threads
// at once.
void BrambleDocumentRef::drop()
{
    if (_doc && --_doc->references == 0)
        delete _doc;
    _doc = nullptr;
}

// Copies both byte blocks, so the caller may free its own. The control receives pointers into the
// copies, which is why the vectors are filled first and must not be resized afterwards. Data
// without spangles is logged, yet the document is still returned.
BrambleDocumentRef createDocument(const std::uint8_t* bytes, std::size_t size, const std::uint8_t* extra,
                                  std::size_t extraSize, std::uint8_t mode)
{
    auto* doc = new BrambleDocument;
    doc->mode = mode;
    if (bytes)
        doc->data.assign(bytes, bytes + size);
    if (extra && extraSize)
        doc->extra.assign(extra, extra + extraSize);
    doc->control = std::make_unique<quill::QlkSglDataControl>(doc->data.empty() ? nullptr : doc->data.data(),
                                                              doc->data.size(),
                                                              doc->extra.empty() ? nullptr : doc->extra.data(),
                                                              doc->extra.size());
    if (doc->control->GetSpangleNum() == 0)
        ore::logFailedCheck("vellum", "データが不正です", "pDataControl->GetSpangleNum()", "GameLib/BrambleData", __LINE__);
    return BrambleDocumentRef(doc);
}

std::uint8_t documentMode(const BrambleDocumentRef& ref) { return ref ? ref.get()->mode : 0; }

void releaseNumber(const BrambleDocumentRef& ref, std::int32_t number)
{
    if (ref && ref.get()->control)
        ref.get()->control->releaseNumber(number);
}

BrambleInstanceTable* BrambleInstanceTable::instance() { return tableSlot().get(); }
// The new table is built before the old one is deleted, and slot numbers from the old table mean
// nothing in the new one.
void BrambleInstanceTable::create(std::int32_t capacity) { tableSlot() = std::make_unique<BrambleInstanceTable>(capacity); }
void BrambleInstanceTable::destroy() { tableSlot().reset(); }

// A negative capacity becomes 0. _capacity is declared first and so is set before the vectors that
// are sized from it.
BrambleInstanceTable::BrambleInstanceTable(std::int32_t capacity)
    : _capacity(capacity < 0 ? 0 : capacity), _roots(std::size_t(_capacity)), _documents(std::size_t(_capacity)),
      _flags(std::size_t(_capacity)), _bytes(std::size_t(_capacity)), _words(std::size_t(_capacity))
{
    // Each slot keeps one root for the table's whole life; instances come and go as its children.
    for (auto& r : _roots)
        r = std::make_unique<quill::Spangle>();
}

// Members are destroyed in reverse order of declaration, which would drop _documents before
// _roots, so the roots are cleared by hand.
BrambleInstanceTable::~BrambleInstanceTable()
{
    // The roots go before the documents whose data their spangles read.
    _roots.clear();
}

template <typename T> T& BrambleInstanceTable::at(std::vector<T>& v, std::int32_t slot)
{
    if (slot < 0 || slot >= _capacity) {
        ore::logFailedCheck("vellum", "over access", "index < capacity", "../../include\\quill_vml/JasperEdition/util/vector",
                            85);
        slot = 0;  // callers compare with the capacity first; this keeps a slip inside the array
    }
    return v[std::size_t(slot)];
}

std::uint32_t BrambleInstanceTable::flags(std::int32_t slot) const
{
    return slot >= 0 && slot < _capacity ? _flags[std::size_t(slot)] : 0;
}

// Free slots have a root as well, so a non-null result does not mean the slot is in use; test bit
// 0 of flags for that.
quill::Spangle* BrambleInstanceTable::root(std::int32_t slot) const
{
    return slot >= 0 && slot < _capacity ? _roots[std::size_t(slot)].get() : nullptr;
}

// No free slot lies below _next, so one pass upward is enough. With slots 0 to 2 taken, _next is
// 3; destroying slot 1 moves it back to 1, and the next instance goes there.
std::int32_t BrambleInstanceTable::freeSlot()
{
    for (std::int32_t s = _next; s < _capacity; ++s)
        if (!(at(_flags, s) & 1)) {
            _next = s + 1 >= _capacity ? 0 : s + 1;
            return s;
        }
    return -1;
}

void BrambleInstanceTable::place(quill::Spangle* spangle, const BrambleDocument& doc, const float* m)
{
    if (doc.mode != 0)
        spangle->updateTimers();
    if (m) {
        // Turns three rows of four into a 4x4 matrix with the axes swapped: the translation m[3],
        // m[7], m[11] moves to t[12] to t[14]. A null matrix leaves the spangle's own in place.
        const float t[16] = {m[0], m[4], m[8], 0, m[1], m[5], m[9], 0, m[2], m[6], m[10], 0, m[3], m[7], m[11], 1};
        spangle->setMatrix(t);
        spangle->saveMatrix();
    }
}

// Returns the slot, or -1 without a usable document or a free slot. A slot stays taken and is
// returned even when createSpangle gives no spangle.
std::int32_t BrambleInstanceTable::createInstance(const BrambleDocumentRef& doc, bool visible, const float* matrix34,
                                                  std::int32_t index, std::int32_t argument, std::int32_t number,
                                                  bool keep)
{
    if (!doc || !doc.get()->control || _used >= _capacity)
        return -1;
    std::int32_t slot = freeSlot();
    if (slot < 0)
        return -1;
    at(_flags, slot) |= keep ? 3u : 1u;
    ++_used;
    at(_words, slot) = 0;
    quill::Spangle* r = at(_roots, slot).get();
    r->number = number;
    // This counted copy keeps the document alive after the caller's reference is gone.
    at(_documents, slot) = doc;
    // Set before createSpangle so that the number is in place during the build; a negative one
    // leaves the control's current number.
    if (number >= 0)
        doc.get()->control->currentNumber = number;
    if (quill::Spangle* s = quill::createSpangle(r, doc.get()->control.get(), index, argument)) {
        place(s, *doc.get(), matrix34);
        // These bits go on the new spangle, while setInstanceFlags works on the root, so its mode
        // 0 does not clear them.
        if (!visible)
            s->flags |= 0x58;
    }
    return slot;
}

bool BrambleInstanceTable::destroyInstance(std::int32_t slot)
{
    if (slot < 0 || slot >= _capacity || !(at(_flags, slot) & 1))
        return false;
    quill::Spangle* r = at(_roots, slot).get();
    if (r->firstChild) {
        // The spangles are released before the document reference, because they read the
        // document's data.
        r->firstChild->erase();
        quill::Spangle::releaseErased(r);
        at(_documents, slot).reset();
        r->resetSpangle();
    }
    std::uint32_t& f = at(_flags, slot);
    // A kept slot goes from flags 3 to 7: bit 0 stays set, so the slot still counts as used and
    // freeSlot passes over it. Other slots are free again at once.
    if (f & 2) {
        f |= 4;
    } else {
        f = 0;
        --_used;
        if (_next > slot)
            _next = slot;
    }
    at(_bytes, slot) = 0;
    at(_words, slot) = 0;
    return true;
}

// Replaces the content under the same slot and root, with the document the slot already holds. The
// slot's flags and the used count do not change.
void BrambleInstanceTable::rebuildInstance(std::int32_t slot, const float* matrix34, std::int32_t index,
                                           std::int32_t argument, std::int32_t number)
{
    if (slot < 0 || slot >= _capacity)
        return;
    // A local counted reference holds the document for the whole rebuild.
    BrambleDocumentRef doc = at(_documents, slot);
    if (!doc)
        return;
    if (number >= 0)
        doc.get()->control->currentNumber = number;
    quill::Spangle* r = at(_roots, slot).get();
    for (std::int32_t i = 0; i < r->childCount(-1) && r->firstChild; ++i) {
        r->firstChild->erase();
        quill::Spangle::releaseErased(r);
    }
    if (quill::Spangle* s = quill::createSpangle(r, doc.get()->control.get(), index, argument))
        place(s, *doc.get(), matrix34);
}

// Bit 0 of mode sets or clears, bit 1 picks the mask: mode 1 sets 0x58 on the root and 0 clears
// it, 3 sets 0x20 and 2 clears it. Fails on a root that is erased or has no child.
bool BrambleInstanceTable::setInstanceFlags(std::int32_t slot, std::uint32_t mode)
{
    if (mode > 3 || slot < 0 || slot >= _capacity)
        return false;
    quill::Spangle* r = at(_roots, slot).get();
    if ((r->flags & quill::Spangle::kErased) || !r->firstChild)
        return false;
    static constexpr std::uint32_t kBits[] = {0x58, 0x58, 0x20, 0x20};
    r->flags = (mode & 1) ? (r->flags | kBits[mode]) : (r->flags & ~kBits[mode]);
    return true;
}

// A negative number selects spangles by kind; otherwise the number is an id and kind is ignored.
// Returns true only if a target was added, so repeating the same call gives false.
bool BrambleInstanceTable::applyTarget(std::int32_t slot, std::uint32_t kind, std::int32_t target, std::int32_t number)
{
    if (slot < 0 || slot >= _capacity)
        return false;
    quill::Spangle* r = at(_roots, slot).get();
    if ((r->flags & quill::Spangle::kErased) || !r->firstChild)
        return false;
    std::vector<quill::Spangle*> found;
    if (number < 0) {
        if (r->firstChild->collectByKind(kind))
            found = r->firstChild->collected;
    } else if (quill::Spangle* s = r->firstChild->findById(number)) {
        found.push_back(s);
    }
    bool appended = false;
    for (quill::Spangle* s : found) {
        if (!s->data || s->data->typeId != kTargetType)
            continue;
        bool held = false;
        for (std::int32_t t : s->targets)
            held |= t == target;
        if (!held) {
            s->targets.push_back(target);
            appended = true;
        }
    }
    return appended;
}

BrambleRegistry* BrambleRegistry::instance() { return registrySlot().get(); }
void BrambleRegistry::create(std::uint32_t firstKind, std::uint32_t secondKind)
{
    // Starts with an empty map: handles entered in an earlier registry are not carried over.
    registrySlot() = std::make_unique<BrambleRegistry>();
    registrySlot()->firstTargetKind = firstKind, registrySlot()->secondTargetKind = secondKind;
}
void BrambleRegistry::destroy() { registrySlot().reset(); }

BrambleHandle* BrambleRegistry::handle(std::int32_t slot) const
{
    // find is used because operator[] would insert a null entry for an unknown slot.
    auto it = _handles.find(slot);
    return it == _handles.end() ? nullptr : it->second;
}

} // namespace glb
