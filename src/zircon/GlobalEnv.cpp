// A global environment with its default record.
#include "zircon/GlobalEnv.h"

namespace zircon {

GlobalEnv::GlobalEnv() = default;
GlobalEnv::~GlobalEnv() = default;

} // namespace zircon
