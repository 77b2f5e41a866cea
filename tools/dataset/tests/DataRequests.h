// What the code asks of the data set, and where the generated data set lies: a file source that serves the
// game's "./Data/..." paths from it and records every request, and the requests the sources name outright.
#pragma once

#include "GameLib/FileSource.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dataset_test {

// The game's "./Data/x" (or "Data/x") as a path of the generated data set.
inline std::filesystem::path dataPath(const std::string& gamePath)
{
    std::string p = gamePath;
    if (p.rfind("./", 0) == 0)
        p = p.substr(2);
    if (p.rfind("Data/", 0) == 0)
        p = p.substr(5);
    return std::filesystem::path(MS_DATA_DIR) / p;
}

inline bool readWhole(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    // One block read: test code is built unoptimised, where a byte-by-byte stream iterator over the
    // data set's files costs minutes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    bytes.resize(std::size_t(in.tellg()));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())));
}

// Serves the handle layer's reads from the data set at once and keeps every path asked for. Code that loads
// through the resource loader runs against it; its misses are what the data set lacks.
class RecordingFileSource : public glb::FileSource {
public:
    class Read : public glb::FileRead {
    public:
        explicit Read(RecordingFileSource* owner) : _owner(owner) {}
        bool start(const char* path) override
        {
            _owner->requested.push_back(path);
            _state = readWhole(dataPath(path), _bytes) ? State::kDone : State::kFailed;
            if (_state == State::kFailed)
                _owner->missing.push_back(path);
            return true;
        }
        State state() const override { return _state; }
        const void* data() const override { return _bytes.data(); }
        std::uint32_t size() const override { return std::uint32_t(_bytes.size()); }

    private:
        RecordingFileSource* _owner;
        State _state = State::kWaiting;
        std::vector<std::uint8_t> _bytes;
    };

    glb::FileRead* makeRead() override { return new Read(this); }

    std::vector<std::string> requested;
    std::vector<std::string> missing;
};

// The program's own sources (not tests or fuzz targets) under the folders given, each file's text.
inline std::vector<std::pair<std::string, std::string>> programSources(const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& folder : folders) {
        const fs::path root = fs::path(MS_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string path = entry.path().string();
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                path.find("/tests/") != std::string::npos || path.find("/fuzz/") != std::string::npos)
                continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            files.emplace_back(path, std::move(text).str());
        }
    }
    return files;
}

// Every string literal of the sources that the pattern's first group matches.
inline std::set<std::string> literals(const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::regex& pattern)
{
    std::set<std::string> found;
    for (const auto& [path, text] : files)
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            found.insert((*it)[1].str());
    return found;
}

} // namespace dataset_test
