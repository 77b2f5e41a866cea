// Reading spangle data images into checked entries, and the reference-counted resource bindings.
#include "quill_VML/spangle/QlkSglDataControl.h"

#include <cstring>

#include "quill_VML/common/QlkChunkImage.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/common/QlkNativeBindingRegistry.h"
#include "quill_VML/common/QlkServices.h"

namespace quill {

namespace {

// Every word read from a file goes through here: a position or a length that
// leaves the image reads as absent.
struct Reader {
    const std::uint8_t* b;
    std::size_t n;
    // Written as a subtraction because off + len could wrap around and seem to fit. A length of 0
    // exactly at the end is accepted.
    bool has(std::uint64_t off, std::uint64_t len) const { return off <= n && len <= n - off; }
    std::uint32_t w(std::uint64_t off) const
    {
        // An absent word reads as 0, which the list walks below take as the end of a list.
        if (!has(off, 4))
            return 0;
        std::uint32_t v;
        // Copied bytewise because file offsets need not be aligned.
        std::memcpy(&v, b + off, 4);
        return v;
    }
    float f(std::uint64_t off) const
    {
        // Takes the word's bits as a float, so an absent one is 0.0f.
        std::uint32_t v = w(off);
        float r;
        std::memcpy(&r, &v, 4);
        return r;
    }
};

// The data of a nested image's first chunk, made absolute; npos when it is not the tag or does not relocate.
std::size_t blockOf(std::uint8_t* image, std::size_t size, const char tag[4])
{
    QlkChunkImage chunks(image, size);
    // Relocation writes into the image, which is why the caller's buffer cannot be const.
    if (!chunks.chunkHasTag(0, tag) || chunks.relocate(1) != 1)
        return QlkChunkImage::npos;
    std::uint32_t dataSize;
    std::size_t data = chunks.chunkData(0, &dataSize);
    // Both block readers fetch header words up to data + 12, so at least 16 bytes are needed; the
    // first word must be the expected version.
    if (dataSize < 16 || Reader{image, size}.w(data) != sgl::kBlockVersion)
        return QlkChunkImage::npos;
    return data;
}

} // namespace

// Loads entries and resource records from either one "FILS" set or a pair of images, then binds
// the resources the entries refer to. It throws nothing of its own on bad input: flag 2 marks the
// failure, and flags 4 and 8 are raised once all is bound.
QlkSglDataControl::QlkSglDataControl(std::uint8_t* image, std::size_t size, std::uint8_t* second, std::size_t secondSize)
    : QlkBase("SGDC")
{
    if (!image) {
        flags |= 2;
        return;
    }
    bool haveEntries = false;
    QlkChunkImage set(image, size);
    if (set.chunkHasTag(0, "FILS")) {
        // Each chunk of the set is a nested image; its offsets count from its own start.
        std::size_t chunk = set.furtherData();
        int guard = 0;
        // The offset tests and the limit of 64 chunks end the walk even when the chunk links of a
        // file form a loop.
        while (chunk != QlkChunkImage::npos && chunk != 0 && chunk < size && guard++ < 64) {
            std::uint8_t* nested = image + chunk;
            // Reaches to the end of the whole set, not of this chunk.
            std::size_t nestedSize = size - chunk;
            std::size_t d;
            // The first block of each tag that reads successfully wins; a "BRNC" chunk that fails
            // leaves room for a later one.
            if (!haveEntries && (d = blockOf(nested, nestedSize, "BRNC")) != QlkChunkImage::npos)
                haveEntries = readSpangleBlock(nested, nestedSize, d);
            else if (!_haveResources && (d = blockOf(nested, nestedSize, "BRRC")) != QlkChunkImage::npos)
                _haveResources = readResourceBlock(nested, nestedSize, d);
            chunk = set.nextChunk(chunk, true);
        }
    } else {
        if (!second) {
            flags |= 2;
            return;
        }
        std::size_t d = blockOf(image, size, "BRNC");
        if (d != QlkChunkImage::npos)
            haveEntries = readSpangleBlock(image, size, d);
        d = blockOf(second, secondSize, "BRRC");
        if (d != QlkChunkImage::npos)
            _haveResources = readResourceBlock(second, secondSize, d);
    }
    // Entries and resources are useful just as a pair, so a half-read file is emptied completely.
    // The bindings stay empty as well, which the destructor takes as nothing to release.
    if (!haveEntries || !_haveResources) {
        _entries.clear();
        _resources.clear();
        _haveResources = false;
        flags |= 2;
        return;
    }
    // Four words make one resource record, so there is one binding for each. The size must be set
    // before bindEntry, which skips references beyond it.
    _bindings.resize(_resources.size() / 4);
    // Every entry starts a walk of its own, so one that is also a child or a next entry is counted
    // several times. If entry 0 has child 1, the resources of entry 1 get two references; the
    // destructor repeats the same walks, so the counts come out even.
    for (std::int32_t i = 0; i < GetSpangleNum(); ++i)
        bindEntry(i, 0);
    flags |= 4 | 8;
}

bool QlkSglDataControl::readSpangleBlock(const std::uint8_t* image, std::size_t size, std::size_t data)
{
    Reader r{image, size};
    std::uint32_t base = r.w(data + 4);
    std::uint32_t count = r.w(data + 12);
    // The count a file claims is bounded by what its image can hold.
    if (count && (!r.has(base, 0) || count > (size - base) / sgl::kEntrySize))
        return false;
    auto indexOf = [&](std::uint32_t p) -> std::int32_t {
        // Turns a file offset into an index: base plus two entry sizes gives 2. A link before the
        // table, beyond it or between two entries gives -1, which entry() answers with null.
        if (p < base || (p - base) % sgl::kEntrySize || (p - base) / sgl::kEntrySize >= count)
            return -1;
        return static_cast<std::int32_t>((p - base) / sgl::kEntrySize);
    };
    _entries.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t e = base + std::uint64_t(i) * sgl::kEntrySize;
        auto word = [&](int k) { return r.w(e + 4 * k); };
        SpangleData& d = _entries[i];
        d.typeId = word(sgl::kType);
        d.kind = word(sgl::kKind);
        d.flags = word(sgl::kFlags);
        d.defaultSection = static_cast<std::int32_t>(word(sgl::kDefault));
        d.residentSizes[0] = word(sgl::kResident1);
        d.residentSizes[1] = word(sgl::kResident2);
        std::uint32_t sections = word(sgl::kSections), sectionCount = word(sgl::kSectionCount);
        // A section table that does not fit in the image counts as empty, and the entry itself is
        // still kept.
        if (!r.has(sections, std::uint64_t(sectionCount) * sgl::kSectionSize))
            sectionCount = 0;
        for (std::uint32_t k = 0; k < sectionCount; ++k) {
            std::uint64_t s = sections + std::uint64_t(k) * sgl::kSectionSize;
            SpangleSection sec;
            sec.id = r.w(s);
            sec.flags = r.w(s + 4);
            sec.matrixMode = static_cast<std::int32_t>(r.w(s + 8));
            sec.belongsTo = static_cast<std::int32_t>(r.w(s + 12));
            sec.nextId = static_cast<std::int32_t>(r.w(s + 16));
            std::uint32_t command = r.w(s + 20), commandCount = r.w(s + 24);
            // Commands form a linked list through the word at offset 36. The walk stops at the
            // stated count, at a zero or outside link, or once there are more commands than the
            // image could hold, which catches loops.
            for (std::uint32_t c = 0; c < commandCount && command && r.has(command, sgl::kCommandSize) &&
                                      sec.commands.size() < size / sgl::kCommandSize;
                 ++c) {
                sec.commands.push_back({r.w(command), r.w(command + 4), r.f(command + 8), r.f(command + 12),
                                        r.f(command + 16), r.f(command + 20)});
                command = r.w(command + 36);
            }
            d.sections.push_back(std::move(sec));
        }
        std::uint32_t keys = word(sgl::kChildKeys), keyCount = word(sgl::kChildKeyCount);
        if (r.has(keys, std::uint64_t(keyCount) * 4))
            for (std::uint32_t k = 0; k < keyCount; ++k)
                d.childKeys.push_back(static_cast<std::int32_t>(r.w(keys + 4 * k)));
        // Groups are a linked list; a list longer than the image can hold loops.
        std::uint32_t group = word(sgl::kGroups);
        while (group && r.has(group, sgl::kGroupSize) && d.groups.size() < size / sgl::kGroupSize) {
            SpangleResourceGroup g;
            g.key = r.w(group);
            std::uint32_t refs = r.w(group + 8), refCount = r.w(group + 12);
            if (r.has(refs, std::uint64_t(refCount) * 8))
                for (std::uint32_t k = 0; k < refCount; ++k)
                    g.refs.push_back({r.w(refs + 8 * k), r.w(refs + 8 * k + 4)});
            d.groups.push_back(std::move(g));
            group = r.w(group + 16);
        }
        // Links are stored as indexes into _entries, so they do not depend on the image after
        // loading.
        d.firstChild = indexOf(word(sgl::kFirstChild));
        d.next = indexOf(word(sgl::kNext));
    }
    return true;
}

bool QlkSglDataControl::readResourceBlock(const std::uint8_t* image, std::size_t size, std::size_t data)
{
    Reader r{image, size};
    std::uint32_t base = r.w(data + 4);
    // The count lies at offset 8 here, not at 12 as in the spangle block.
    std::uint32_t count = r.w(data + 8);
    if (count && (!r.has(base, 0) || count > (size - base) / sgl::kResourceSize))
        return false;
    // Records are kept flat: record 3 takes words 12 to 15, and bindEntry finds it at index times
    // 4.
    _resources.resize(std::size_t(count) * 4);
    for (std::size_t k = 0; k < _resources.size(); ++k)
        _resources[k] = r.w(base + 4 * k);
    return true;
}

QlkSglDataControl::~QlkSglDataControl()
{
    // Bindings exist just after a successful load. The releaser, if one is set, must still work at
    // this point.
    if (!_bindings.empty())
        for (std::int32_t i = 0; i < GetSpangleNum(); ++i)
            releaseEntry(i, 0);
}

const SpangleData* QlkSglDataControl::entry(std::int32_t i) const
{
    return i >= 0 && i < GetSpangleNum() ? &_entries[static_cast<std::size_t>(i)] : nullptr;
}

// The walk of an entry, its first child and its next entry. Its depth is bounded by the
// entry count, which a file with looping links would otherwise pass.
void QlkSglDataControl::bindEntry(std::int32_t i, int depth)
{
    const SpangleData* e = entry(i);
    if (!e || depth > GetSpangleNum())
        return;
    QlkNativeBindingRegistry* registry = QlkServices::instance().nativeRegistry;
    for (const SpangleResourceGroup& g : e->groups)
        for (const SpangleResourceRef& ref : g.refs) {
            // The index comes from the file and may point past the resource records; releaseEntry
            // skips the same ones.
            if (ref.index >= _bindings.size())
                continue;
            Binding& b = _bindings[ref.index];
            const std::uint32_t* rec = &_resources[std::size_t(ref.index) * 4];
            // Value and key are taken from the latest reference, while the handle comes from the
            // first.
            b.value = static_cast<std::int32_t>(ref.value);
            b.key = g.key;
            // Resolving happens once for a resource, and later references just add to the count. A
            // handle of 0 is not tried again, because the reference is counted even then.
            if (b.references == 0) {
                std::uint32_t out1 = 0, out2 = 0;
                b.handle = registry ? registry->resolveNative(static_cast<std::uint16_t>(g.key), rec[0], rec[1], rec[2],
                                                              &out1, &out2)
                                    : 0;
                b.releaseFn = out1;
                b.output2 = out2;
            }
            // The record's words are kept because releasing the handle passes a, b and c back.
            b.a = rec[0], b.b = rec[1], b.c = rec[2], b.d = rec[3];
            ++b.references;
        }
    bindEntry(e->firstChild, depth + 1);
    bindEntry(e->next, depth + 1);
}

void QlkSglDataControl::releaseEntry(std::int32_t i, int depth)
{
    const SpangleData* e = entry(i);
    if (!e || depth > GetSpangleNum())
        return;
    for (const SpangleResourceGroup& g : e->groups)
        for (const SpangleResourceRef& ref : g.refs) {
            if (ref.index >= _bindings.size())
                continue;
            Binding& b = _bindings[ref.index];
            // Number bindings go on the first visit, whatever the reference count; clearing the
            // list keeps later visits from releasing them twice.
            for (const NumberBinding& n : b.numbers)
                if (n.object && releaser)
                    releaser(n.releaseFn, n.object, n.word1, n.word2, 0);
            b.numbers.clear();
            // rebindResources sets the count to 1, so the walks may come by more often than the
            // count says; this keeps it from passing below 0.
            if (b.references == 0)
                continue;
            if (--b.references == 0) {
                if (b.handle && b.releaseFn && releaser)
                    releaser(b.releaseFn, b.handle, b.a, b.b, b.c);
                if (b.secondHandle && b.secondReleaseFn && releaser)
                    releaser(b.secondReleaseFn, b.secondHandle, b.attachmentResult, b.attachmentOutput, b.c);
                // A fresh Binding drops the old handles and release functions, so the resource
                // could be bound anew.
                b = Binding();
            }
        }
    releaseEntry(e->firstChild, depth + 1);
    releaseEntry(e->next, depth + 1);
}

std::uint32_t QlkSglDataControl::resourceHandle(const SpangleResourceGroup& group, std::uint32_t j) const
{
    if (j >= group.refs.size() || group.refs[j].index >= _bindings.size())
        return 0;
    const Binding& b = _bindings[group.refs[j].index];
    // An object bound for the current number comes first, then the attachment's handle from
    // rebindResources, then the one from loading. A negative currentNumber skips the first choice.
    if (currentNumber >= 0)
        for (const NumberBinding& n : b.numbers)
            if (n.number == currentNumber && n.object)
                return n.object;
    return b.secondHandle ? b.secondHandle : b.handle;
}

void QlkSglDataControl::addNumberBinding(std::uint32_t r, const NumberBinding& n)
{
    // A resource index out of range is ignored and n is not stored. Several bindings may share a
    // number; resourceHandle returns the first with an object, and releaseNumber removes them all.
    if (r < _bindings.size())
        _bindings[r].numbers.push_back(n);
}

void QlkSglDataControl::releaseSlot(SlotReference& reference)
{
    // Slot 0 and negative slots mean there is nothing to reset, and the reference stays untouched.
    if (reference.slot <= 0)
        return;
    resetSlot(std::size_t(reference.slot));
    reference.handle = 0;
    reference.mode = 5;
}

int QlkSglDataControl::releaseNumber(std::int32_t number)
{
    if (_bindings.empty() || !_haveResources)
        return 0;
    for (Binding& b : _bindings)
        for (auto it = b.numbers.begin(); it != b.numbers.end();) {
            if (it->number != number) {
                ++it;
                continue;
            }
            if (it->object && releaser)
                releaser(it->releaseFn, it->object, it->word1, it->word2, 0);
            // erase returns the following element, so the iterator moves on by itself just in the
            // skipping branch above.
            it = b.numbers.erase(it);
        }
    // 1 means the bindings were searched, even if none had this number.
    return 1;
}

int QlkSglDataControl::rebindResources(const QlkAttachmentIndex* index)
{
    if (_bindings.empty() || !_haveResources || !index)
        return 0;
    QlkNativeBindingRegistry* registry = QlkServices::instance().nativeRegistry;
    for (Binding& b : _bindings) {
        if (b.value < 0)
            continue;
        std::uint32_t output = 0;
        std::uint32_t found = index->findAttachment(static_cast<std::uint32_t>(b.value), &output, 0xFFFFFFFFu);
        // A value without an attachment keeps its present handle.
        if (!found)
            continue;
        // After the first rebind the loaded handle is 0, so later calls reach the second branch
        // and release the previous attachment's handle instead.
        if (b.handle && b.releaseFn) {
            if (releaser)
                releaser(b.releaseFn, b.handle, b.a, b.b, b.c);
        } else if (b.secondHandle && b.secondReleaseFn && releaser) {
            releaser(b.secondReleaseFn, b.secondHandle, b.attachmentResult, b.attachmentOutput, b.c);
        }
        b.attachmentResult = found;
        b.attachmentOutput = output;
        // Cleared because it was given back above; otherwise releaseEntry would release it again.
        b.handle = 0;
        std::uint32_t out1 = 0, out2 = 0;
        b.secondHandle =
            registry ? registry->resolveNative(static_cast<std::uint16_t>(b.key), found, output, 0, &out1, &out2) : 0;
        b.secondReleaseFn = out1;
        b.secondOutput2 = out2;
        // The new handle has one owner, so the first visit of releaseEntry gives it back, however
        // many references were counted at loading.
        b.references = 1;
    }
    return 1;
}

QlkFile::QlkFile(const char* path) : QlkBase("QLFL"), _path(path ? path : "", 0)
{
    // Clears bits 1 and 4 before the outcome is known; a null or empty path then sets flag 2 and
    // the server is not asked.
    flags &= static_cast<std::uint16_t>(~5u);
    if (_path.length() == 0)
        flags |= 2;
    else
        open();
}

void QlkFile::open()
{
    QlkHostContext* host = QlkServices::instance().hostContext;
    _server = host ? host->fileServer() : nullptr;
    if (_server)
        _object = _server->makeFile(*this, _path.c_str(), _words[0], _words[1]);
    // Covers a missing host, a missing file server and a file the server did not make. An object
    // therefore implies a server, and the methods below use _server after testing _object alone.
    if (!_object) {
        flags |= 2;
        return;
    }
    _callbackId = _server->addCallback(_object);
}

int QlkFile::makeAllDirectory(const char* path)
{
    // Answers 0 without asking the server when the file is not usable or was never opened.
    return usable() && _object ? _server->makeAllDirectory(_object, path) : 0;
}

QlkFile::~QlkFile()
{
    if (_object) {
        _server->deleteFile(_object);
        // The id from open is needed here because the callback is registered apart from the file
        // and is not removed by its handle.
        _server->removeCallback(_callbackId);
    }
}

} // namespace quill
