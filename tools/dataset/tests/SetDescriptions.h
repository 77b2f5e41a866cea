// Every 2D animation set description the data set is generated from, read and parsed.
#pragma once

#include "SetDescription.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dataset_test {

// The descriptions beside the code that draws them and the cabinet's own, in name order.
inline std::vector<std::filesystem::path> setDescriptions()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    const fs::path root(MS_SOURCE_DIR);
    for (const fs::path& base : {root / "app", root / "tools" / "dataset" / "sets"})
        for (const auto& entry : fs::recursive_directory_iterator(base))
            if (entry.path().extension() == ".mset")
                out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The description parsed; on failure error holds the parser's message.
inline bool readSetDescription(const std::filesystem::path& file, micaset::SetText& set, std::string& error)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return micaset::parseSet(text.str(), set, error);
}

} // namespace dataset_test
