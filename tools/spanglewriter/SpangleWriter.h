// Spangle data images laid out from a text description: a "BRNC" entry image and a "BRRC" resource image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spanglewriter {

struct Images {
    std::vector<std::uint8_t> entries;    // "BRNC"
    std::vector<std::uint8_t> resources;  // "BRRC"
    std::vector<std::uint8_t> fileSet;    // "FILS" holding both
};

// False with a message for a line it cannot read.
bool write(const std::string& description, Images* out, std::string* error);

} // namespace spanglewriter
