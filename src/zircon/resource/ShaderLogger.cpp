// The shader logger keeps every missed request so a run can list the shaders it compiled, and can write
// them to a binary log.
#include "zircon/resource/ShaderLogger.h"

#include <vector>

#include "basalt/CheckReport.h"
#include "jasper/resource/ShaderFormat.h"
#include "zircon/resource/UserShaderProvider.h"

namespace zircon::resource {

namespace {

// Shifting fixes the byte order whatever the machine: 0x01020304 is written as 04 03 02 01.
void putU32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Both record kinds start with these bytes: two of one byte each and then the key words, 18 bytes
// for four words. A reader needs the second byte to know whether texts follow.
void putHeader(std::vector<unsigned char>& out, bool vertex, bool user, const ShaderFlagSet& key)
{
    out.push_back(vertex ? 1 : 0);
    out.push_back(user ? 1 : 0);
    for (std::uint32_t word : key.words)
        putU32(out, word);
}

// An empty text is written as a lone zero length.
void putText(std::vector<unsigned char>& out, const char* text)
{
    // Null and empty text look the same in the file, so a user shader without a format of its own
    // reads back as an empty format name.
    if (text == nullptr || text[0] == '\0') {
        putU32(out, 0);
        return;
    }
    const std::string value(text);
    // The length counts the closing zero: "ab" is written as length 3, then the two letters and a
    // zero, 7 bytes in all.
    putU32(out, static_cast<std::uint32_t>(value.size() + 1));
    out.insert(out.end(), value.begin(), value.end());
    out.push_back(0);
}

} // namespace

ShaderLogger::~ShaderLogger() { closeOutput(); }

// The entry is kept whether or not a file is open; the file record is an extra that logBuiltin
// skips when there is no output.
void ShaderLogger::logShader(bool vertex, const ShaderFlagSet& flags)
{
    _entries.push_back({vertex, false, flags, {}});
    logBuiltin(vertex, flags);
}

// The entry is added before logUser can refuse the record, so the list of entries may be longer
// than the record count.
void ShaderLogger::logUserShader(bool vertex, const ShaderFlagSet& flags, const UserShaderDescriptor& descriptor)
{
    _entries.push_back({vertex, true, flags, descriptor.path});
    logUser(vertex, flags, descriptor);
}

// Closes the old file first, so after a failure there is no output at all. An existing file at the
// path is emptied, and a null path only closes and returns false. The record count runs on from
// one file to the next.
bool ShaderLogger::openOutput(const char* path)
{
    closeOutput();
    _output = path != nullptr ? std::fopen(path, "wb") : nullptr;
    return _output != nullptr;
}

// Clearing the pointer lets openOutput and the destructor call this at any time, even twice in a
// row.
void ShaderLogger::closeOutput()
{
    if (_output != nullptr)
        std::fclose(_output);
    _output = nullptr;
}

// The record is put together in memory, written in one call and flushed at once. The manager logs
// before it compiles, so the record has left the program's own buffer by the time the compiler
// runs.
void ShaderLogger::logBuiltin(bool vertex, const ShaderFlagSet& key)
{
    if (_output == nullptr)
        return;
    std::vector<unsigned char> record;
    putHeader(record, vertex, false, key);
    std::fwrite(record.data(), 1, record.size(), _output);
    std::fflush(_output);
    ++_records;
}

void ShaderLogger::logUser(bool vertex, const ShaderFlagSet& key, const UserShaderDescriptor& descriptor)
{
    if (_output == nullptr)
        return;
    // Stays null when the user shader relies on the stage's standard format, which putText then
    // writes as a lone zero.
    const char* formatName = nullptr;
    if (descriptor.format != nullptr) {
        formatName = descriptor.format->getName();
        if (formatName == nullptr || formatName[0] == '\0') {
            ore::logCheckWarning("oreShader",
                                 "It's not able to log. This UserShader have a UserFormat, and Format don't have Name.",
                                 "warn", "src/zircon/resource/ShaderLogger", __LINE__);
            // Leaves before a byte is written, so the file holds whole records only.
            return;
        }
    }
    std::vector<unsigned char> record;
    putHeader(record, vertex, true, key);
    putText(record, descriptor.path.c_str());
    putText(record, descriptor.name.c_str());
    putText(record, descriptor.extra.c_str());
    putText(record, formatName);
    std::fwrite(record.data(), 1, record.size(), _output);
    std::fflush(_output);
    ++_records;
}

} // namespace zircon::resource
