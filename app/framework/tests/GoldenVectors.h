// Reader of the generator's golden vectors written by tools/randref/rand_ref.py.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

struct Line {
    std::string tag;
    std::vector<uint64_t> numbers;  // decimal words first, then the hex words
};

// Each line is: tag, then decimal fields, then hex fields. `decimals` tells
// how many leading fields are decimal for that tag.
inline std::vector<Line> load(const std::string& tag, int decimals)
{
    std::ifstream in(std::string(MS_SOURCE_DIR) + "/tools/randref/golden_rand.txt");
    std::vector<Line> out;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        Line line;
        if (!(fields >> line.tag) || line.tag != tag)
            continue;
        std::string field;
        for (int i = 0; fields >> field; ++i)
            line.numbers.push_back(std::stoull(field, nullptr, i < decimals ? 10 : 16));
        out.push_back(line);
    }
    return out;
}

}  // namespace golden
