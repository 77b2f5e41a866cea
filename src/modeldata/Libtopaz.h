// The model data library object "topaz" and the start-up of its record classes.
#pragma once

#include "objects/Schema.h"

namespace topaz {

using u8 = obsidian::u8;
using u32 = obsidian::u32;
using s32 = obsidian::s32;
using f32 = obsidian::f32;

// Version 1000; streams stored with any other version are refused.
OBSIDIAN_LIBRARY(Libtopaz, "topaz", 1000u, 1000u, 1000u)

// The library instance, created (after the object system's version check) on first use.
Libtopaz* getLibrary();
// Registers every record class of the library with the running object
// system, so streams naming them can be restored; false when no object
// system runs.
bool ensureClasses();

} // namespace topaz
