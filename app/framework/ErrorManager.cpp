// Raising, clearing and counting cabinet errors over their backed-up bit set.
#include "framework/ErrorManager.h"

#include "framework/ErrorStringTable.h"
#include "framework/ErrorTable.h"

#include <cstring>

namespace app {

namespace {

// Bit i % 8 of byte i / 8: error 10 is bit 2 of byte 1. The limit of 40 matches the five backed-up
// bytes, and a null set reads as inactive. The two writers below check nothing, so their callers
// must check the pointer and range first.
bool testBit(const std::uint8_t* set, std::uint32_t i) { return set && i < 40 && (set[i / 8] >> (i % 8)) & 1; }
void setBit(std::uint8_t* set, std::uint32_t i) { set[i / 8] = std::uint8_t(set[i / 8] | (1u << (i % 8))); }
void clearBit(std::uint8_t* set, std::uint32_t i) { set[i / 8] = std::uint8_t(set[i / 8] & ~(1u << (i % 8))); }

} // namespace

ErrorManager::ErrorManager() = default;
ErrorManager::~ErrorManager() = default;

void ErrorManager::init(const ErrorBackupView& backup, const ErrorStringTable* strings)
{
    backup_ = backup;
    // make_unique zeroes the array, so no test error is active at first.
    testSet_ = std::make_unique<std::uint8_t[]>(32);
    if (!strings)
        return;
    for (std::uint32_t i = 0; i < kErrorCount; ++i)
        for (std::uint32_t j = 0; j < 3; ++j)
            if (const std::string* s = strings->get(i, j))
                texts_[j][i] = *s;
}

void ErrorManager::release() { testSet_.reset(); }

void ErrorManager::raise(std::uint32_t i)
{
    if (i >= kErrorCount)
        return;
    // Test mode diverts the error into the test set; the backed-up bits, counts and trouble log
    // stay untouched.
    if (testFlag_) {
        if (testSet_)
            setBit(testSet_.get(), i);
        return;
    }
    // An error that is already active stops here, so holding a fault adds one count and one log
    // entry until it is cleared and raised again.
    if (!backup_.activeSet || testBit(backup_.activeSet, i))
        return;
    setBit(backup_.activeSet, i);
    if (backup_.counts) {
        // The count is handled byte by byte, so its stored order doesn't depend on the processor.
        // For example FF 00 00 00 is 255, and 256 goes back as 00 01 00 00.
        std::uint8_t* c = backup_.counts + 4 * i;
        const std::uint32_t n = (std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16 |
                                 std::uint32_t(c[3]) << 24) + 1;
        for (int k = 0; k < 4; ++k)
            c[k] = std::uint8_t(n >> (8 * k));
    }
    if (backup_.logTrouble)
        backup_.logTrouble(i);
}

void ErrorManager::setActive(std::uint32_t i)
{
    if (i >= kErrorCount)
        return;
    if (testFlag_) {
        if (testSet_)
            setBit(testSet_.get(), i);
    } else if (backup_.activeSet) {
        setBit(backup_.activeSet, i);
    }
}

// Works on the backed-up set even in test mode; test bits go only through clearAllTest or release.
void ErrorManager::clear(std::uint32_t i)
{
    if (backup_.activeSet && i < kErrorCount)
        clearBit(backup_.activeSet, i);
}

void ErrorManager::clearAll()
{
    for (std::uint32_t i = 0; i < kErrorCount; ++i)
        clear(i);
}

void ErrorManager::clearLevel(std::uint32_t level)
{
    // The level must match exactly: clearing level 2 reaches rows 0 and 3 to 7 but leaves row 1,
    // which has level 0.
    for (std::uint32_t i = 0; i < kErrorCount; ++i)
        if (ErrorTable[i].level == level)
            clear(i);
}

bool ErrorManager::isActive(std::uint32_t i) const { return i < kErrorCount && testBit(backup_.activeSet, i); }

bool ErrorManager::anyActive() const { return countActive() > 0; }

bool ErrorManager::hasActiveLevel(std::uint32_t level) const
{
    for (std::uint32_t i = 0; i < kErrorCount; ++i)
        if (ErrorTable[i].level == level && isActive(i))
            return true;
    return false;
}

std::uint32_t ErrorManager::countActive() const
{
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < kErrorCount; ++i)
        n += isActive(i) ? 1 : 0;
    return n;
}

std::uint32_t ErrorManager::countOf(std::uint32_t i) const
{
    // The bound is the 128 counters of the backup block, not kErrorCount, so rows from 38 up can
    // be read although raise never counts them.
    if (!backup_.counts || i >= 128)
        return 0;
    const std::uint8_t* c = backup_.counts + 4 * i;
    return std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16 | std::uint32_t(c[3]) << 24;
}

void ErrorManager::clearAllTest()
{
    if (testSet_)
        std::memset(testSet_.get(), 0, 32);
}

bool ErrorManager::isTestActive(std::uint32_t i) const { return i < kErrorCount && testBit(testSet_.get(), i); }

std::int32_t ErrorManager::codeOf(std::uint32_t i) { return i < kErrorCount ? ErrorTable[i].code : 0; }

const char* ErrorManager::defaultTextOf(std::uint32_t i) { return i < kErrorCount ? ErrorTable[i].defaultText : ""; }

void ErrorManager::setText(std::uint32_t line, std::uint32_t i, const std::string& text)
{
    if (line < 3 && i < kErrorCount)
        texts_[line][i] = text;
}

// The pointer refers to the manager's own string, so a later setText changes what the caller sees
// through it.
const std::string* ErrorManager::text(std::uint32_t line, std::uint32_t i) const
{
    return line < 3 && i < kErrorCount ? &texts_[line][i] : nullptr;
}

} // namespace app
