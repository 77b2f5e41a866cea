// Spangle data: entries and resources read from a chunked data image, resources bound through the native registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quill_VML/common/QlString.h"
#include "quill_VML/common/QlkBase.h"

namespace quill {

class QlkAttachmentIndex;

struct SpangleCommandDef {
    std::uint32_t typeId = 0;
    std::uint32_t value = 0;
    float minStart = 0, maxStart = 0, minDuration = 0, maxDuration = 0;
};

struct SpangleSection {
    std::uint32_t id = 0;
    std::uint32_t flags = 0;        // bit 0 resets the timer, bit 1 makes the next section copy the matrix
    std::int32_t matrixMode = 0;    // 0 none, 1 translation only, other values the full matrix
    std::int32_t belongsTo = -1;
    std::int32_t nextId = -1;
    std::vector<SpangleCommandDef> commands;
};

struct SpangleResourceRef {
    std::uint32_t index = 0;
    std::uint32_t value = 0;
};

struct SpangleResourceGroup {
    std::uint32_t key = 0;
    std::vector<SpangleResourceRef> refs;
};

// One 96-byte entry of the spangle-entry block, read into checked fields.
struct SpangleData {
    std::uint32_t typeId = 0;       // first word: the factory id (5 a cut, 6 a resource server)
    std::uint32_t kind = 0;
    std::uint32_t flags = 0;        // 0x200 clears spangle flag 0x400 on a section change
    std::int32_t defaultSection = -1;
    std::vector<SpangleSection> sections;
    std::uint32_t residentSizes[2] = {0, 0};
    std::vector<SpangleResourceGroup> groups;
    std::int32_t firstChild = -1;   // entry indices inside the block, -1 none
    std::int32_t next = -1;
    std::vector<std::int32_t> childKeys;  // keys of the child list that the cut natives search
};

// Layout of the blocks (little-endian words; pointers are offsets from the image start).
namespace sgl {
constexpr std::uint32_t kBlockVersion = 0x77cfdf9e;
constexpr std::size_t kEntrySize = 96;
constexpr std::size_t kSectionSize = 32;
constexpr std::size_t kCommandSize = 40;
constexpr std::size_t kGroupSize = 20;
constexpr std::size_t kResourceSize = 16;
// Word numbers inside an entry.
enum EntryWord { kType = 0, kKind = 1, kFlags = 2, kDefault = 3, kSections = 4, kSectionCount = 5, kResident1 = 6,
                 kResident2 = 7, kChildKeys = 8, kChildKeyCount = 9, kGroups = 15, kFirstChild = 20, kNext = 21 };
} // namespace sgl

class QlkSglDataControl : public QlkBase {
public:
    // The registry hands out a release word beside each handle; the host's releaser turns it into a call.
    using ReleaseFn = std::uint32_t;
    using Releaser = void (*)(ReleaseFn fn, std::uint32_t handle, std::uint32_t a, std::uint32_t b, std::uint32_t c);

    struct NumberBinding {
        std::int32_t number = 0;
        std::uint32_t object = 0;
        std::uint32_t word1 = 0, word2 = 0;
        ReleaseFn releaseFn = 0;
    };
    struct Binding {
        std::uint32_t handle = 0, a = 0, b = 0;
        ReleaseFn releaseFn = 0;
        std::uint32_t output2 = 0;
        std::int32_t value = -1;
        std::uint32_t secondHandle = 0, key = 0, attachmentResult = 0, attachmentOutput = 0;
        ReleaseFn secondReleaseFn = 0;
        std::uint32_t secondOutput2 = 0;
        std::uint32_t references = 0, c = 0, d = 0;
        std::vector<NumberBinding> numbers;
    };

    // The images stay owned by the caller and must outlive the control.
    QlkSglDataControl(std::uint8_t* image, std::size_t size, std::uint8_t* second = nullptr, std::size_t secondSize = 0);
    ~QlkSglDataControl() override;
    QlkSglDataControl(const QlkSglDataControl&) = delete;
    QlkSglDataControl& operator=(const QlkSglDataControl&) = delete;

    bool usable() const { return !(flags & 2); }
    std::int32_t GetSpangleNum() const { return static_cast<std::int32_t>(_entries.size()); }
    const SpangleData* entry(std::int32_t i) const;
    std::uint32_t resourceHandle(const SpangleResourceGroup& group, std::uint32_t j) const;
    int releaseNumber(std::int32_t number);
    // A handle reference into the handle table: {handle, mode, slot}.
    struct SlotReference {
        std::uint32_t handle = 0;
        std::uint32_t mode = 0;
        std::int32_t slot = 0;
    };
    // A reference to a slot above 0 gives its slot back (resetSlot) and reads {0, 5, slot}; the
    // reference to slot 0 or below is left alone.
    static void releaseSlot(SlotReference& reference);
    int rebindResources(const QlkAttachmentIndex* index);
    const Binding* binding(std::uint32_t r) const { return r < _bindings.size() ? &_bindings[r] : nullptr; }
    void addNumberBinding(std::uint32_t r, const NumberBinding& b);

    std::int32_t currentNumber = -1;
    std::uint32_t ownership = 1;
    Releaser releaser = nullptr;

private:
    bool readSpangleBlock(const std::uint8_t* image, std::size_t size, std::size_t data);
    bool readResourceBlock(const std::uint8_t* image, std::size_t size, std::size_t data);
    void bindEntry(std::int32_t i, int depth);
    void releaseEntry(std::int32_t i, int depth);
    std::vector<SpangleData> _entries;
    std::vector<std::uint32_t> _resources;  // 4 words per record
    std::vector<Binding> _bindings;
    bool _haveResources = false;
};

// A library file reference: the file object the host's file server makes for a path.
class QlkFileServer;
class QlkFile : public QlkBase {
public:
    explicit QlkFile(const char* path);
    ~QlkFile() override;
    QlkFile(const QlkFile&) = delete;
    QlkFile& operator=(const QlkFile&) = delete;
    bool usable() const { return !(flags & 2); }
    int makeAllDirectory(const char* path);
    const char* path() const { return _path.c_str(); }

private:
    void open();
    QlString _path;
    QlkFileServer* _server = nullptr;
    void* _object = nullptr;
    std::uint32_t _words[8] = {};
    std::uint32_t _callbackId = 0;
};

// The host's file server as the file reference uses it.
class QlkFileServer {
public:
    virtual ~QlkFileServer() = default;
    // A file object for the path, or null when no maker accepts it.
    virtual void* makeFile(QlkFile& file, const char* path, std::uint32_t w0, std::uint32_t w1) = 0;
    virtual void deleteFile(void* object) = 0;
    virtual int makeAllDirectory(void* object, const char* path) = 0;
    virtual std::uint32_t addCallback(void* object) = 0;
    virtual void removeCallback(std::uint32_t id) = 0;
};

} // namespace quill
