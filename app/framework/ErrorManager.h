// Which cabinet errors are active (kept in backup memory), their counts, trouble log and texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace app {

class ErrorStringTable;

// Where the error state lives: five bytes of the persistent error set in backup block 0 and
// the 128 little-endian u32 error counts in block 2, plus the block's trouble-log entry.
struct ErrorBackupView {
    std::uint8_t* activeSet = nullptr;
    std::uint8_t* counts = nullptr;
    std::function<void(std::uint32_t row)> logTrouble;
};

class ErrorManager {
public:
    ErrorManager();
    ~ErrorManager();

    // Takes the backup references (after the blocks were restored), allocates the test set and
    // copies the error texts of the string table, when one is given.
    void init(const ErrorBackupView& backup, const ErrorStringTable* strings);
    void release();

    // Sets an error; a newly active one is counted and entered in the trouble log.
    void raise(std::uint32_t i);
    // Sets an error without counting or logging it.
    void setActive(std::uint32_t i);
    void clear(std::uint32_t i);
    void clearAll();
    void clearLevel(std::uint32_t level);
    bool isActive(std::uint32_t i) const;
    bool anyActive() const;
    bool hasActiveLevel(std::uint32_t level) const;
    std::uint32_t countActive() const;
    std::uint32_t countOf(std::uint32_t i) const;

    void setTestMode(bool on) { testFlag_ = on ? 1 : 0; }
    void clearAllTest();
    bool isTestActive(std::uint32_t i) const;

    static std::int32_t codeOf(std::uint32_t i);
    static const char* defaultTextOf(std::uint32_t i);
    void setText(std::uint32_t line, std::uint32_t i, const std::string& text);
    // Text line 0..2 of error i; null out of range.
    const std::string* text(std::uint32_t line, std::uint32_t i) const;

private:
    ErrorBackupView backup_;
    std::uint8_t testFlag_ = 0;
    std::unique_ptr<std::uint8_t[]> testSet_;
    std::string texts_[3][38];
};

} // namespace app
