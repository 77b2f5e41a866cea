// Showing a Bramble document as an instance, rebuilding it, tagging targets, and unregistering on destruction.
#include "GameLib/BrambleHandle.h"

#include "GameLib/BrambleData.h"
#include "GameLib/Resource.h"

namespace glb {

// Turns a loaded resource into a shown Bramble instance. load stores the parameters and requests
// the name, then onLoaded has prepareBramble make the resource's document on first use and keeps a
// plain pointer to it. The first show creates a table slot and registers the handle; later ones
// rebuild that slot. Targets and root flags are applied after each build, but only when the mode
// is not 0.
bool prepareBramble(Resource* resource, std::uint8_t mode, std::uint8_t numbered, std::int32_t* number)
{
    BrambleDocumentRef* doc = resource ? resource->getBrambleDocument() : nullptr;
    if (!doc)
        return false;
    if (!*doc) {
        std::uint32_t size = 0;
        const std::uint8_t* bytes = resource->getBrambleBytes(size);
        if (!bytes)
            return false;
        *doc = createDocument(bytes, size, nullptr, 0, mode);
    }
    if (numbered && number)
        *number = resource->nextBrambleNumber();
    return true;
}

BrambleHandle::~BrambleHandle()
{
    if (_slot != -1) {
        // The table and the registry are checked separately, as a host may already have destroyed
        // either one.
        if (BrambleInstanceTable* table = BrambleInstanceTable::instance())
            table->destroyInstance(_slot);
        if (BrambleRegistry* registry = BrambleRegistry::instance())
            registry->removeHandle(_slot);
        _slot = -1;
    }
    _targetsApplied = 0;
    if (_childrenFlag)
        releaseChildren(_number);
    // Comes last because _document is borrowed from the resource, and releaseChildren still uses
    // it.
    releaseName();
}

void BrambleHandle::load(const char* fileName, const BrambleLoadParams& params)
{
    // Stored now because the document is made later, in onLoaded.
    _mode = params.mode, _numbered = params.numbered;
    _firstTarget = params.firstTarget, _secondTarget = params.secondTarget;
    requestName(fileName);
}

void BrambleHandle::onLoaded(Resource* resource)
{
    // Starts from the present number, so a handle that is not numbered keeps its -1.
    std::int32_t n = _number;
    if (prepareBramble(resource, _mode, _numbered, &n)) {
        _number = n;
        _document = resource->getBrambleDocument()->get();
    }
}

bool BrambleHandle::show(const float* matrix34, std::int32_t argument, bool flagA, bool flagB)
{
    // Nothing can be shown until onLoaded has set the document.
    if (!_document)
        return false;
    if (_slot == -1)
        return create(true, matrix34, argument, flagA, flagB);
    refresh(matrix34, argument, flagA, flagB);
    return true;
}

bool BrambleHandle::create(bool visible, const float* matrix34, std::int32_t argument, bool flagA, bool flagB)
{
    BrambleInstanceTable* table = BrambleInstanceTable::instance();
    if (!_document || _slot != -1 || !table)
        return false;
    // The slot holds its own counted reference to the document.
    ++_document->references;
    BrambleDocumentRef ref(_document);
    _slot = table->createInstance(ref, visible, matrix34, 0, argument, _number, false);
    if (_slot == -1)
        return false;
    if (BrambleRegistry* registry = BrambleRegistry::instance())
        registry->addHandle(_slot, this);
    if (_mode == 0)
        return true;
    applyTargets(_firstTarget, _secondTarget);
    // flagA sets 0x58 on the root; a false flagB sets 0x20 there.
    if (flagA)
        table->setInstanceFlags(_slot, 1);
    if (!flagB)
        table->setInstanceFlags(_slot, 3);
    return true;
}

void BrambleHandle::refresh(const float* matrix34, std::int32_t argument, bool flagA, bool flagB)
{
    BrambleInstanceTable* table = BrambleInstanceTable::instance();
    if (_slot == -1 || !table)
        return;
    table->rebuildInstance(_slot, matrix34, 0, argument, _number);
    // The rebuilt spangles are new and carry no targets yet, so the guard is lowered to let
    // applyTargets run again.
    _targetsApplied = 0;
    if (_mode == 0)
        return;
    applyTargets(_firstTarget, _secondTarget);
    if (flagA)
        table->setInstanceFlags(_slot, 1);
    if (!flagB)
        table->setInstanceFlags(_slot, 3);
}

void BrambleHandle::applyTargets(std::int32_t first, std::int32_t second)
{
    BrambleInstanceTable* table = BrambleInstanceTable::instance();
    BrambleRegistry* registry = BrambleRegistry::instance();
    if (_slot == -1 || _targetsApplied || !table || !registry)
        return;
    // A target of -1 means none. The last argument, also -1, makes applyTarget search by kind
    // instead of by id.
    if (first != -1)
        table->applyTarget(_slot, registry->firstTargetKind, first, -1);
    if (second != -1)
        table->applyTarget(_slot, registry->secondTargetKind, second, -1);
    _targetsApplied = 1;
}

void BrambleHandle::releaseChildren(std::int32_t number)
{
    if (number == -1)
        return;
    if (_document) {
        // The reference adopts this count and gives it back at the end of the block, leaving the
        // total unchanged.
        ++_document->references;
        BrambleDocumentRef ref(_document);
        releaseNumber(ref, number);
    }
    _children.clear();
    _childrenFlag = 0;
}

} // namespace glb
