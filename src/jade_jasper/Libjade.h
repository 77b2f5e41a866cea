// The animation data library object "jade" and the start-up of its record classes.
#pragma once

#include "objects/Schema.h"

namespace jade {

// Version 1004; streams stored with 1001 to 1004 are accepted.
OBSIDIAN_LIBRARY(Libjade, "jade", 1004u, 1001u, 1004u)

Libjade* getLibrary();
// Registers every record class with the running object system; false when none runs.
bool ensureClasses();

} // namespace jade
