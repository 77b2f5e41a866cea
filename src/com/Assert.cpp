// Assertion reports: optional file, optional handler, else print and stop.
#include "com/Assert.h"

#include "com/Debug.h"

#include <cstdio>
#include <cstdlib>

namespace mb {

Assert& Assert::getInstance()
{
    static Assert instance;
    return instance;
}

void Assert::report(const char* file, int line, const char* function, const char* text)
{
    if (!m_folder.empty()) {
        const std::string name = m_prefix + formatTime(currentTime(), "%Y%M%D_%H%I%S") + ".txt";
        const std::string path = m_folder + "/" + name;
        if (FILE* out = std::fopen(path.c_str(), "w")) {
            std::fprintf(out, "[file] %s\n[line] %d\n[func] %s\n", file, line, function);
            if (text)
                std::fprintf(out, "[text] %s\n", text);
            std::fclose(out);
        }
    }
    if (m_handler) {
        m_handler->report(file, line, function, text);
        return;
    }
    if (text)
        debugPrint("mb::Assert:file=%s line=%d func=%s text=%s\n", file, line, function, text);
    else
        debugPrint("mb::Assert:file=%s line=%d func=%s\n", file, line, function);
    // Stop without unwinding: nothing of a broken state should run on.
    std::fflush(nullptr);
    std::_Exit(3);
}

}  // namespace mb
