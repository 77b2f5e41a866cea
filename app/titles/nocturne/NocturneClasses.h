// Anchor of Nocturne's class table (the type records of the title's modes, scenes, objects and events).
#pragma once

namespace app {

// The anchor of the title's class table. Nothing refers to a class that is
// created by name, so a static library would drop the table; the title's
// CMakeLists.txt makes every program that links the title keep this symbol
// (and with it the table). C linkage keeps that name plain.
extern "C" void linkNocturneClasses();

} // namespace app
