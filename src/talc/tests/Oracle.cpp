// Runs scripts through the lua5.1 interpreter, the oracle of the binding's tests.
#include "TalcFixture.h"

#include "basalt/LoggerList.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

// Gives the tests their two outside references: what the lua5.1 program prints for a script, and
// the text of failed checks. The script travels through a temporary file, and an empty result
// means that it couldn't be run or printed nothing. Check reports pass through loggers added to
// the shared list.
std::string runLuaInterpreter(const std::string& script)
{
    char path[] = "/tmp/talc_oracle_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return {};
    close(fd);
    {
        // The scope closes the stream, so the script is on disk before the interpreter opens it.
        std::ofstream out(path);
        out << script;
    }
    // Error messages join the normal output, so a failing script shows up in the comparison.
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

namespace {

class CapturingLogger : public oreUtil::ILogger {
public:
    CapturingLogger() : ILogger(0) {}
    bool output(int, const char* message) override
    {
        text += message;
        text += "\n";
        return true;
    }
    bool outputWide(int, const char16_t*) override { return false; }
    std::string text;
};

class StderrLogger : public oreUtil::ILogger {
public:
    StderrLogger() : ILogger(1) {}
    bool output(int, const char* message) override { return std::fprintf(stderr, "%s\n", message) >= 0; }
    bool outputWide(int, const char16_t*) override { return false; }
};

} // namespace

void echoReportsToStderr()
{
    oreUtil::LoggerList::add(oreUtil::getLoggerList(), new StderrLogger, nullptr);
}

std::string& reportLog()
{
    // The logger is created and registered once, on first use. Its release callback does nothing,
    // because callers hold a reference to its text.
    static CapturingLogger* logger = [] {
        auto* created = new CapturingLogger;
        oreUtil::LoggerList::add(oreUtil::getLoggerList(), created, [](oreUtil::ILogger*) {});
        return created;
    }();
    return logger->text;
}
