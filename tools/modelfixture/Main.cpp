// The model fixture tool: writes the fixtures into a folder, or dumps a model file's chunks and records.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "objects/ObjectSystem.h"

namespace {

// Runs one of two commands and turns the outcome into an exit code: 0 for success, 1 for a failed
// file or dump, 2 for wrong usage. Writing builds the five fixtures in memory and saves them
// through writeFile; dumping reads a file whole and prints the text made from it.
bool writeFile(const std::string& path, const modelfixture::Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed after a short write too; it can fail itself
    // when buffered bytes are flushed.
    return std::fclose(f) == 0 && ok;
}

int usage()
{
    std::fprintf(stderr, "usage: modelfixture write FOLDER | modelfixture dump FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return usage();
    // Later failures set status instead of returning, so that terminate still runs.
    obsidian::initialize(0);
    int status = 0;
    if (std::strcmp(argv[1], "write") == 0) {
        const std::string dir = argv[2];
        const std::pair<const char*, modelfixture::Bytes> files[] = {
            {"quad.tpo", modelfixture::texturedQuad()},     {"strip.tpo", modelfixture::skinnedStrip()},
            {"billboards.tpo", modelfixture::billboardBatch()}, {"shareA.tpo", modelfixture::sharedImageA()},
            {"shareB.tpo", modelfixture::sharedImageB()}};
        for (const auto& [name, bytes] : files)
            if (!writeFile(dir + "/" + name, bytes)) {
                // A failed file does not stop the remaining ones, but the exit code stays 1.
                std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name);
                status = 1;
            }
    } else if (std::strcmp(argv[1], "dump") == 0) {
        std::FILE* f = std::fopen(argv[2], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[2]);
            status = 1;
        } else {
            modelfixture::Bytes bytes;
            // An int, so that the byte 0xFF stays distinct from EOF.
            int c;
            while ((c = std::fgetc(f)) != EOF)
                bytes.push_back(std::uint8_t(c));
            std::fclose(f);
            const std::string text = modelfixture::dumpModel(bytes);
            std::fputs(text.c_str(), stdout);
            status = text.find("error:") == std::string::npos ? 0 : 1;
        }
    } else {
        status = usage();
    }
    obsidian::terminate();
    return status;
}
