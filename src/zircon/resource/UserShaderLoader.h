// Reads user-shader files as text, one line feed after each line.
#pragma once

#include <string>

namespace zircon::resource {

class UserShaderLoader {
public:
    virtual ~UserShaderLoader() = default;
    // Appends the file's lines to text; false when the file cannot be opened.
    virtual bool load(const std::string& path, std::string* text);
};

} // namespace zircon::resource
