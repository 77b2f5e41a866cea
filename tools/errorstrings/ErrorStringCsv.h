// The error text file's content, built from UTF-8 texts and converted to Shift-JIS through iconv.
#pragma once

#include <string>

namespace tools {

// 126 lines "<code>,<line>,<text>" with CR LF ends: three per error row, then two per panel group.
std::string makeErrorStringCsv();
// UTF-8 to Shift-JIS (code page 932); empty when a character has no Shift-JIS form.
std::string utf8ToSjis(const std::string& utf8);

} // namespace tools
