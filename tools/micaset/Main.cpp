// micaset: turns a 2D animation set description into its ".mcn" scenes, ".mcr" crop table and ".tpo" texture model.
#include "SetDescription.h"
#include "SetWriter.h"
#include "objects/ObjectSystem.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: micaset <description> <output directory>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "micaset: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    micaset::SetText set;
    std::string error;
    if (!micaset::parseSet(text.str(), set, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    if (set.name.empty()) {
        std::string base = argv[1];
        base = base.substr(base.find_last_of('/') + 1);
        set.name = base.substr(0, base.find('.'));
        for (micaset::SceneText& s : set.scenes)
            if (s.name.empty())
                s.name = set.name;
    }
    obsidian::initialize(0);
    std::vector<micaset::OutputFile> files;
    const bool built = micaset::buildSet(set, files, error);
    obsidian::terminate();
    if (!built) {
        std::fprintf(stderr, "micaset: %s\n", error.c_str());
        return 1;
    }
    for (const micaset::OutputFile& f : files) {
        const std::string path = std::string(argv[2]) + "/" + f.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "micaset: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
