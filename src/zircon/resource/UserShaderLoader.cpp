// The default user-shader reader over the standard library's text streams.
#include "zircon/resource/UserShaderLoader.h"

#include <fstream>

namespace zircon::resource {

bool UserShaderLoader::load(const std::string& path, std::string* text)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        *text += line;
        *text += '\n';
    }
    return true;
}

} // namespace zircon::resource
