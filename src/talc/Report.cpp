// The binding's report format and the seam to the engine's error log.
#include "talc/Report_c.h"

#include <cstdio>

namespace talc {

namespace {

// The engine's error log (oreUtil::logError, level 0). Until the binding is
// wired to the log dispatcher the text goes to standard error.
void logError(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

} // namespace

int formatFailedCheck(char* buffer, unsigned size, const char* module, int line, const char* expression)
{
    return std::snprintf(buffer, size,
                         "[\"oreLua\"] \n"
                         "      >   EXP  : %s\n"
                         "      >   FILE : %s : %d",
                         expression, module, line);
}

void reportFailedCheck(const char* module, int line, const char* expression)
{
    char text[1024];
    formatFailedCheck(text, sizeof text, module, line, expression);
    logError(text);
}

} // namespace talc
