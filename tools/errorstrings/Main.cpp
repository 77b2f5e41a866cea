// Writes the error text file: errorstrings [output path, default ./Data/ErrorString.csv].
#include "ErrorStringCsv.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "./Data/ErrorString.csv";
    const std::string csv = tools::makeErrorStringCsv();
    // Binary mode keeps the CR LF ends as built; text mode on Windows would add a second CR to
    // each line.
    std::FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(csv.data(), 1, csv.size(), file) != csv.size()) {
        std::fprintf(stderr, "errorstrings: cannot write %s\n", path);
        if (file)
            std::fclose(file);
        // A failed open and a short write both end here, so a script can rely on the exit code.
        return 1;
    }
    std::fclose(file);
    return 0;
}
