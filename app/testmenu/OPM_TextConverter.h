// The game's text converter: string-table ids and code page 932 texts into wide texts, and back.
#pragma once

#include <cstdint>
#include <string>

#include "testmenu/OpmLocale.h"

namespace app {

class OPM_TextConverter : public OpmLocale::textConverter {
public:
    using Lookup = const char* (*)(std::uint32_t id);
    static constexpr std::size_t kMaxLoadedLength = 254; // a 255-character buffer with its terminator

    // lookup: where the ids' texts come from (the program's string table unless given).
    explicit OPM_TextConverter(Lookup lookup = nullptr);

    void loadText(std::wstring& out, std::uint32_t id) override;
    // A text that is not valid code page 932 gives the empty text.
    void convertText(std::wstring& out, const std::string& text) override;
    void initialize() override {}
    // Leaves out unchanged when the text cannot be converted.
    void toMultiByte(std::string& out, const std::wstring& text) const;

private:
    Lookup lookup_;
};

// Code page 932 to wide and back; false when the input is not valid in its encoding.
bool cp932ToWide(const std::string& in, std::wstring& out);
bool wideToCp932(const std::wstring& in, std::string& out);

} // namespace app
