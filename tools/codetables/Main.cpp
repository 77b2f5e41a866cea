// Writes the code tables: codetables [output path, default src/glyphs/CodeUtils.tbl].
#include "CodeTableGenerator.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "src/glyphs/CodeUtils.tbl";
    const std::string text = tools::makeCodeTables();
    // Checked before the output is opened: opening with "wb" truncates, so a missing converter
    // leaves an existing table file as it was.
    if (text.empty()) {
        std::fprintf(stderr, "codetables: glibc iconv lacks SHIFT_JISX0213, EUC-JP or CP932\n");
        return 1;
    }
    std::FILE* file = std::fopen(path, "wb");
    // A failed open skips the write through the short circuit, so file may be null in the branch
    // below.
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        std::fprintf(stderr, "codetables: cannot write %s\n", path);
        if (file)
            std::fclose(file);
        return 1;
    }
    std::fclose(file);
    return 0;
}
