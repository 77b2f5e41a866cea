// Shader files read line by line; a file that ends with a line break gives one more, empty, line.
#include "zircon/cjasper/ShaderLoader.h"

#include <fstream>
#include <iterator>
#include <string>

#include "basalt/CheckReport.h"

namespace zircon::cjasper {

bool ShaderLoader::loadFromFile(const char* path, const char* name, jasper::resource::ShaderFormat* format,
                                const char* definitions, std::uint32_t flag)
{
    std::ifstream file(path != nullptr ? path : "", std::ios::binary);
    if (!file.is_open()) {
        ore::logCheckWarning("oreGfx", "couldn't open file.", "warn", "src/zircon/cjasper/ShaderLoader", __LINE__);
        return false;
    }
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    // Every piece between line breaks is a line, the empty piece after a final break included.
    std::string text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = content.find('\n', start);
        text.append(content, start, end == std::string::npos ? std::string::npos : end - start);
        text += '\n';
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    createFromSource(text.c_str(), static_cast<std::uint32_t>(text.size() + 1), name, format, definitions, flag);
    return true;
}

} // namespace zircon::cjasper
