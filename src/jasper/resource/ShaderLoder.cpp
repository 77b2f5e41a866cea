// Shader source holder: reading shader source files and making the shared Shader from them.
#include "jasper/resource/ShaderLoder.h"

#include <fstream>
#include <string>

#include "basalt/CheckReport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/ShaderFormat.h"

namespace jasper::resource {

namespace {

// Reads shader source files, has the resource manager make a vertex or pixel shader from them and
// holds the result with one commit reference. loadFromFile goes through createFromSource to obtain
// a shader, while reloadFromFile goes through setSource and changes the one already held, which
// copies of the holder then see too. Copying adds a reference, and the owner calls release to give
// its own back.
const char* const kSourcePath = "src/jasper/resource/ShaderLoder";

// Every line, the last included, ends with one line feed.
bool readSourceFile(const char* path, int line, std::string* text)
{
    std::ifstream file;
    if (path != nullptr)
        file.open(path);
    // A null path was never opened, so it takes this same failure path.
    if (!file.is_open()) {
        ore::logCheckWarning("oreGfx", "couldn't open file.", "warn", kSourcePath, line);
        return false;
    }
    std::string row;
    // getline also yields a last line without a line feed, so "a\r\nb" is appended as "a\nb\n". An
    // empty file gives empty text and still counts as read.
    while (std::getline(file, row)) {
        if (!row.empty() && row.back() == '\r')
            row.pop_back(); // text mode on the original platform drops the carriage return
        *text += row;
        *text += '\n';
    }
    return true;
}

} // namespace

ShaderLoder::ShaderLoder(const ShaderLoder& other) : _shader(other._shader)
{
    if (_shader != nullptr)
        _shader->addCommitRef();
}

ShaderLoder& ShaderLoder::operator=(const ShaderLoder& other)
{
    if (this != &other) {
        // The new reference is taken before the old one is given back; if both holders share a
        // shader, releasing first could drop its last reference.
        if (other._shader != nullptr)
            other._shader->addCommitRef();
        release();
        _shader = other._shader;
    }
    return *this;
}

void ShaderLoder::release()
{
    if (_shader != nullptr)
        _shader->releaseCommitRef();
    _shader = nullptr;
}

void ShaderLoder::createFromSource(const char* source, std::uint32_t size, const char* name, ShaderFormat* format,
                                   const char* prefix, ShaderProfile profile)
{
    ResourceManager* manager = ResourceManager::getInstance();
    if (manager == nullptr) {
        // loadFromFile still returns true in this case, as its result tells whether the file was
        // opened.
        _shader = nullptr;
        return;
    }
    if (format != nullptr && !format->isVertexShader())
        _shader = manager->createPixelShader(name, source, size, format, prefix, profile);
    else
        _shader = manager->createVertexShader(name, source, size, format, prefix, profile);
}

bool ShaderLoder::loadFromFile(const char* path, const char* name, ShaderFormat* format, const char* prefix,
                               ShaderProfile profile)
{
    std::string text;
    if (!readSourceFile(path, 96, &text))
        return false;
    // The added 1 counts the terminator that c_str provides, so the text "abc\n" is passed with
    // size 5.
    createFromSource(text.c_str(), std::uint32_t(text.size() + 1), name, format, prefix, profile);
    return true;
}

bool ShaderLoder::reloadFromFile(const char* path, const char* prefix, ShaderProfile profile)
{
    std::string text;
    if (!readSourceFile(path, 58, &text))
        return false;
    setSource(text.c_str(), std::uint32_t(text.size() + 1), prefix, profile);
    return true;
}

void ShaderLoder::setSource(const char* source, std::uint32_t size, const char* prefix, ShaderProfile profile)
{
    // An empty holder ignores the call, and reloadFromFile returns true even then.
    if (_shader != nullptr)
        _shader->setSource(source, size, prefix, profile);
}

} // namespace jasper::resource
