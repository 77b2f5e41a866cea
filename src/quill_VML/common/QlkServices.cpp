// The service slots and the allocation wrappers that read them.
#include "quill_VML/common/QlkServices.h"

#include <cstdlib>

#include "basalt/CheckReport.h"
#include "quill_VML/common/QlkHeap.h"

namespace quill {

// Keeps one process-wide set of service pointers and forwards allocations, handle resets and frame
// values to whatever is installed there. The wrappers look up their slot on each call, so a block
// has to be freed while the heap that gave it is still in that slot. QlkMallocHeap is a
// malloc-based heap for those slots that counts live blocks and can be made to run out.
QlkServices& QlkServices::instance()
{
    static QlkServices services;
    return services;
}

void* allocateDefault(std::size_t size, const char* sourceFile, int line)
{
    QlkHeap* heap = QlkServices::instance().defaultHeap;
    return heap ? heap->allocate(size, 0, sourceFile, line) : nullptr;
}

void freeDefault(void* pointer, const char* sourceFile, int line)
{
    if (QlkHeap* heap = QlkServices::instance().defaultHeap)
        heap->free(pointer, sourceFile, line);
}

void* allocateString(std::size_t size, const char* sourceFile, int line)
{
    QlkHeap* heap = QlkServices::instance().stringHeap;
    return heap ? heap->allocate(size, 0, sourceFile, line) : nullptr;
}

void freeString(void* pointer, const char* sourceFile, int line)
{
    if (QlkHeap* heap = QlkServices::instance().stringHeap)
        heap->free(pointer, sourceFile, line);
}

void* allocateCurrent(std::size_t size)
{
    QlkHeap* heap = QlkServices::instance().currentHeap;
    if (!heap) {
        ore::logFailedCheck("vellum", "no current heap", "currentHeap != nullptr",
                            "src/quill_VML/common/QlkServices", __LINE__);
        return nullptr;
    }
    return heap->allocate(size);
}

void freeCurrent(void* pointer)
{
    // Null returns before the slot is read, so freeing nothing is not reported even when no
    // current heap is set.
    if (!pointer)
        return;
    if (QlkHeap* heap = QlkServices::instance().currentHeap)
        heap->free(pointer);
    else
        ore::logFailedCheck("vellum", "no current heap", "currentHeap != nullptr",
                            "src/quill_VML/common/QlkServices", __LINE__);
}

void resetSlot(std::size_t i)
{
    QlkHandleTable* table = QlkServices::instance().handleTable;
    if (table == nullptr)
        return;
    // An index past the capacity lands in each array's spare element: both arrays report it and no
    // real entry changes.
    table->entries.at(i) = {0, 5};
    table->flags.at(i) = 0;
}

std::uint32_t frameServiceFirst()
{
    QlkFrameService* s = QlkServices::instance().frameService;
    return s ? s->first : 0;
}

std::uint32_t frameServiceSecond()
{
    QlkFrameService* s = QlkServices::instance().frameService;
    return s ? s->second : 0;
}

void* QlkMallocHeap::allocate(std::size_t size)
{
    // A budget of 2 grants two allocations and refuses from the third on; a negative budget is not
    // counted down and never refuses.
    if (_budget == 0)
        return nullptr;
    if (_budget > 0)
        --_budget;
    // malloc may return null for a size of 0, so one byte is asked for instead and null here means
    // failure.
    void* p = std::malloc(size ? size : 1);
    if (p)
        ++_live;
    return p;
}

void* QlkMallocHeap::allocate(std::size_t size, std::size_t, const char*, int) { return allocate(size); }

void QlkMallocHeap::free(void* pointer)
{
    if (!pointer)
        return;
    --_live;
    std::free(pointer);
}

void QlkMallocHeap::free(void* pointer, const char*, int) { free(pointer); }

} // namespace quill
