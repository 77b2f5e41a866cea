// The default millisecond clock of the boards.
#include "cabinet/BoardServices.h"

#include "win32/Time.h"

namespace app {

std::uint32_t systemBoardClock() { return timeGetTime(); }

} // namespace app
