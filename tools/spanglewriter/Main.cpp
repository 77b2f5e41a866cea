// spanglewriter <description> <out prefix>: writes <prefix>.brnc, <prefix>.brrc and <prefix>.brm (the file set).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "SpangleWriter.h"

// Reads the whole description as text, has spanglewriter::write lay it out in memory, then saves
// the three images one after another. No file is opened for writing until the layout has
// succeeded. The exit status is 2 for a wrong argument count and 1 after a reported error.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: spanglewriter <description> <out prefix>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    spanglewriter::Images images;
    std::string error;
    // An unreadable file skips write, so error is still empty and the stream's state picks the
    // message.
    if (!in || !spanglewriter::write(text.str(), &images, &error)) {
        std::fprintf(stderr, "spanglewriter: %s\n", in ? error.c_str() : "cannot read the description");
        return 1;
    }
    const std::pair<const char*, const std::vector<std::uint8_t>*> files[] = {
        {".brnc", &images.entries}, {".brrc", &images.resources}, {".brm", &images.fileSet}};
    for (const auto& [suffix, bytes] : files) {
        std::ofstream out(std::string(argv[2]) + suffix, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        if (!out) {
            std::fprintf(stderr, "spanglewriter: cannot write %s%s\n", argv[2], suffix);
            return 1;
        }
    }
    return 0;
}
