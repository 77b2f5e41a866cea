// The animation fixture tool: writes the fixtures into a folder, or prints a container's node matrices per frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AnimFixture.h"
#include "jade_jasper/JadeSystem.h"
#include "objects/ObjectSystem.h"

namespace {

// Hands back the exit status 2 as well as printing, so main can return it directly before start-up
// or keep it in status once the systems are running.
int usage()
{
    std::fprintf(stderr, "usage: animfixture write FOLDER | animfixture dump FILE [FRAMES]\n");
    return 2;
}

bool writeFile(const std::string& path, const animfixture::Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    // The result is kept rather than returned at once, because the file has to be closed after a
    // short write too. fclose also flushes the buffered bytes, so a full disk may show up only
    // there; both results must be good.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count leaves before anything is initialized. Later errors only set status
    // and fall through to the teardown at the end.
    if (argc < 3 || argc > 4)
        return usage();
    obsidian::initialize(0);
    jade::jadeSystem::create(16, 10);
    int status = 0;
    if (std::strcmp(argv[1], "write") == 0 && argc == 3) {
        const std::pair<const char*, animfixture::Bytes> files[] = {{"quadmove.jdc", animfixture::quadMove().file()},
                                                                   {"twonodes.jdc", animfixture::twoNodes().file()}};
        for (const auto& [name, bytes] : files)
            if (!writeFile(std::string(argv[2]) + "/" + name, bytes)) {
                std::fprintf(stderr, "cannot write %s/%s\n", argv[2], name);
                status = 1;
            }
    } else if (std::strcmp(argv[1], "dump") == 0) {
        std::FILE* f = std::fopen(argv[2], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[2]);
            status = 1;
        } else {
            animfixture::Bytes bytes;
            // An int, not a char, so that a 0xFF byte in the file stays distinct from EOF.
            int c;
            while ((c = std::fgetc(f)) != EOF)
                bytes.push_back(std::uint8_t(c));
            std::fclose(f);
            const long frames = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 2;
            // Text that is not a number parses as 0, and 0, negatives and 100000 or more fall back
            // to 2 frames; 99999 is still taken as given.
            const std::string text = animfixture::dumpNodeMatrices(bytes, frames > 0 && frames < 100000 ? std::uint32_t(frames) : 2);
            std::fputs(text.c_str(), stdout);
            status = text.find("error:") == std::string::npos ? 0 : 1;
        }
    } else {
        status = usage();
    }
    jade::jadeSystem::destroy();
    obsidian::terminate();
    return status;
}
