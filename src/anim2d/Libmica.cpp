// The 2D animation data library "mica": its library object and the plain value types of its records.
#include "anim2d/Libmica.h"

namespace mica {
OBSIDIAN_DEFINE_LIBRARY(Libmica)
} // namespace mica
