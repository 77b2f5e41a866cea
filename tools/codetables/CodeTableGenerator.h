// Builds the text of the character-code tables from glibc's iconv converters.
#pragma once

#include <string>

namespace tools {

// The whole table file, or an empty string when a converter is missing.
std::string makeCodeTables();

} // namespace tools
