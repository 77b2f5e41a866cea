// The explanatory texts of the errors and the further panel texts, loaded from "./Data/ErrorString.csv".
#pragma once

#include <cstdint>
#include <string>

namespace app {

class ErrorStringTable {
public:
    static constexpr std::uint32_t kErrorTexts = 114;  // three lines for each of the 38 errors
    static constexpr std::uint32_t kCount = 126;       // then six groups of two lines
    static constexpr const char* kDefaultPath = "./Data/ErrorString.csv";

    // Reads the Shift-JIS file: the third comma field of each line, in order. A missing or
    // short file leaves the remaining strings empty. Texts stay in Shift-JIS, the code page
    // of every cabinet text. A file that does not give every string (missing, empty, short,
    // a line without a third field) is reported with its name and the reason; false then.
    bool load(const char* path = kDefaultPath);
    // The same reading without the report: the reason in problem when false.
    bool read(const char* path, std::string& problem);

    // Error text line j (0..2) of error i (0..37); null out of range.
    const std::string* get(std::uint32_t i, std::uint32_t j) const;
    // Line j (0..1) of further group k (0..5); null out of range.
    const std::string* getExtra(std::uint32_t k, std::uint32_t j) const;
    const std::string& at(std::uint32_t index) const { return strings_[index]; }

    // Shift-JIS (code page 932) to UTF-8 through iconv; unconvertible bytes become U+FFFD.
    static std::string toUtf8(const std::string& sjis);

private:
    std::string strings_[kCount];
};

} // namespace app
