// Bramble documents (spangle data read by a data control), the process-wide instance table and handle registry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quill {
// Holds the shared state behind shown Bramble instances. createDocument wraps copied bytes and
// their control in a counted document, and the instance table builds spangles from it under a
// numbered slot that holds its own reference. The registry maps such a slot back to the handle
// showing it. A host must create the table and the registry first, since instance() is null until
// then.
class QlkSglDataControl;
class Spangle;
} // namespace quill

namespace glb {

class BrambleHandle;

struct BrambleDocument {
    std::unique_ptr<quill::QlkSglDataControl> control;
    std::uint8_t mode = 0;
    std::vector<std::uint8_t> data;   // the file's bytes (vector storage is aligned for every word)
    std::vector<std::uint8_t> extra;
    // Starts at 1 for the creator; BrambleDocumentRef adopts that one without adding to it.
    std::uint32_t references = 1;
    std::vector<std::uint32_t> array;
    // Defined in the source file, where the control's type is complete, as unique_ptr needs for
    // deleting it.
    ~BrambleDocument();
};

// One counted reference to a document.
class BrambleDocumentRef {
public:
    BrambleDocumentRef() = default;
    // To wrap a pointer that is already held elsewhere, raise references first, or the document is
    // deleted too early.
    explicit BrambleDocumentRef(BrambleDocument* adopt) : _doc(adopt) {}  // takes the creation's reference
    BrambleDocumentRef(const BrambleDocumentRef& o) : _doc(o._doc) { hold(); }
    BrambleDocumentRef& operator=(const BrambleDocumentRef& o);
    ~BrambleDocumentRef() { drop(); }
    void reset() { drop(); }
    BrambleDocument* get() const { return _doc; }
    explicit operator bool() const { return _doc != nullptr; }

private:
    void hold()
    {
        if (_doc)
            ++_doc->references;
    }
    void drop();
    BrambleDocument* _doc = nullptr;
};

BrambleDocumentRef createDocument(const std::uint8_t* bytes, std::size_t size, const std::uint8_t* extra,
                                  std::size_t extraSize, std::uint8_t mode);
std::uint8_t documentMode(const BrambleDocumentRef& ref);
void releaseNumber(const BrambleDocumentRef& ref, std::int32_t number);

// Slots run from 0 to capacity - 1 and the capacity is fixed at construction. A slot number is
// reused after destruction unless the instance was created with keep.
class BrambleInstanceTable {
public:
    static BrambleInstanceTable* instance();  // null until a host creates it
    static void create(std::int32_t capacity);
    static void destroy();

    explicit BrambleInstanceTable(std::int32_t capacity);
    ~BrambleInstanceTable();

    std::int32_t createInstance(const BrambleDocumentRef& doc, bool visible, const float* matrix34, std::int32_t index,
                                std::int32_t argument, std::int32_t number, bool keep);
    bool destroyInstance(std::int32_t slot);
    void rebuildInstance(std::int32_t slot, const float* matrix34, std::int32_t index, std::int32_t argument,
                         std::int32_t number);
    bool setInstanceFlags(std::int32_t slot, std::uint32_t mode);
    bool applyTarget(std::int32_t slot, std::uint32_t kind, std::int32_t target, std::int32_t number);

    std::int32_t capacity() const { return _capacity; }
    // Includes kept slots that were destroyed, as they are not given back.
    std::int32_t usedCount() const { return _used; }
    std::uint32_t flags(std::int32_t slot) const;
    quill::Spangle* root(std::int32_t slot) const;

private:
    std::int32_t freeSlot();
    // Every element access is checked and reported the library's way.
    template <typename T> T& at(std::vector<T>& v, std::int32_t slot);
    void place(quill::Spangle* spangle, const BrambleDocument& doc, const float* matrix34);
    std::int32_t _capacity;
    std::vector<std::unique_ptr<quill::Spangle>> _roots;
    std::vector<BrambleDocumentRef> _documents;
    std::vector<std::uint32_t> _flags;  // bit 0 in use, bit 1 kept, bit 2 destroyed while kept
    std::vector<std::uint8_t> _bytes;
    std::vector<std::uint32_t> _words;
    std::int32_t _used = 0;
    // Where the next search for a free slot starts; destroyInstance lowers it when an earlier slot
    // is freed.
    std::int32_t _next = 0;
};

// The handles are not owned, so each must remove itself before it dies, as BrambleHandle's
// destructor does.
class BrambleRegistry {
public:
    static BrambleRegistry* instance();
    static void create(std::uint32_t firstKind, std::uint32_t secondKind);
    static void destroy();

    // emplace keeps an existing entry, so remove the old handle of a slot before adding another.
    void addHandle(std::int32_t slot, BrambleHandle* handle) { _handles.emplace(slot, handle); }
    void removeHandle(std::int32_t slot) { _handles.erase(slot); }
    BrambleHandle* handle(std::int32_t slot) const;
    std::size_t size() const { return _handles.size(); }

    // The spangle kinds that BrambleHandle::applyTargets searches for its first and second target.
    std::uint32_t firstTargetKind = 0, secondTargetKind = 0;

private:
    std::map<std::int32_t, BrambleHandle*> _handles;
};

} // namespace glb
