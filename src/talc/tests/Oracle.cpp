// Runs scripts through the lua5.1 interpreter, the oracle of the binding's tests.
#include "TalcFixture.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

std::string runLuaInterpreter(const std::string& script)
{
    char path[] = "/tmp/talc_oracle_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return {};
    close(fd);
    {
        std::ofstream out(path);
        out << script;
    }
    std::string command = std::string("lua5.1 ") + path + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    unlink(path);
    return output;
}
