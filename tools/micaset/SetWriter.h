// Writes a described 2D animation set: one ".mcn" scene per scene, the ".mcr" crop table and the ".tpo" texture model.
#pragma once

#include "SetDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace micaset {

struct OutputFile {
    std::string name; // file name without directory
    std::vector<std::uint8_t> bytes;
};

// The files of a set; false (with error) when a record could not be stored.
// Needs a running object system.
bool buildSet(const SetText& set, std::vector<OutputFile>& files, std::string& error);

// The model-file container: a 128-byte header, 1024-byte chunk entries,
// then the chunks in order, each starting on a 16-byte boundary.
std::vector<std::uint8_t> buildModelFile(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks);

} // namespace micaset
