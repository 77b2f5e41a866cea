// wvasm <script.wvs> <image.wvi>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "WeaverAssembler.h"

// Reads the script as text, assembles it in memory and writes the resulting image. The output is
// opened only after assembly succeeds, so a script with an error leaves an existing image
// untouched. A wrong argument count returns 2.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wvasm <script.wvs> <image.wvi>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "wvasm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::uint8_t> image;
    std::string error;
    if (!wvasm::assemble(text.str(), &image, &error)) {
        std::fprintf(stderr, "wvasm: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return out ? 0 : 1;
}
