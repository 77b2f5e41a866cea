// The library's process-wide service slots: empty until a host installs its services.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quill_VML/common/QlkVector.h"

namespace quill {

class QlkHeap;
class QlkHostContext;
class QlkNativeBindingRegistry;
class QlkSrpaTable;
class QlkWriteListHolder;
class QlkCollisionHandler;

// The two values of the frame service (both read 0 when the slot is empty).
struct QlkFrameService {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// The handle table: entries of two words, each with a flag byte in the companion array.
struct QlkHandleEntry {
    std::uint32_t handle = 0;
    std::uint32_t mode = 0;
};
struct QlkHandleTable {
    explicit QlkHandleTable(std::size_t capacity = 0) : entries(capacity), flags(capacity) {}
    QlkVector<QlkHandleEntry> entries;
    QlkVector<std::uint8_t> flags;
};

class QlkServices {
public:
    static QlkServices& instance();

    QlkHeap* defaultHeap = nullptr;
    QlkHeap* stringHeap = nullptr;
    void* graphicsContext = nullptr;  // filled by the script graphics, a later library part
    QlkHostContext* hostContext = nullptr;
    QlkNativeBindingRegistry* nativeRegistry = nullptr;
    QlkFrameService* frameService = nullptr;
    QlkSrpaTable* srpaTable = nullptr;
    QlkWriteListHolder* writeList = nullptr;
    QlkHandleTable* handleTable = nullptr;
    QlkCollisionHandler* handlers[16] = {};
    std::uint64_t performanceFrequency = 0;

    // Refreshed from the default heap by every library object's construction.
    QlkHeap* currentHeap = nullptr;

    // Puts every slot back to empty (the state at start-up).
    void reset() { *this = QlkServices(); }

private:
    QlkServices() = default;
};

// Located allocation through the default or string heap; null (and nothing
// freed) when the slot is empty.
void* allocateDefault(std::size_t size, const char* sourceFile, int line);
void freeDefault(void* pointer, const char* sourceFile, int line);
void* allocateString(std::size_t size, const char* sourceFile, int line);
void freeString(void* pointer, const char* sourceFile, int line);
// Internal blocks through the current heap. A current heap that was never set
// is reported on the "vellum" channel and the allocation yields null.
void* allocateCurrent(std::size_t size);
void freeCurrent(void* pointer);

// Entry i of the handle table back to {0, 5} (released) and its flag byte to 0; an index past the
// table is reported as an over access. Nothing without a table.
void resetSlot(std::size_t i);

std::uint32_t frameServiceFirst();
std::uint32_t frameServiceSecond();

} // namespace quill
