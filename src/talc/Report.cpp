// The binding's report format and the seam to the engine's error log.
#include "talc/Report_c.h"

#include "basalt/LoggerList.h"

#include <cstdio>

namespace talc {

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
    oreUtil::logError(text); // the result does not change what the caller does
}

} // namespace talc
