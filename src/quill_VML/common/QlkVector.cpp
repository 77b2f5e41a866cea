// The array's over-access report.
#include "quill_VML/common/QlkVector.h"

#include "basalt/CheckReport.h"

namespace quill {

void reportOverAccess(const char* sourcePath, int line)
{
    ore::logFailedCheck("vellum", "over access", "index < capacity", sourcePath, line);
}

} // namespace quill
