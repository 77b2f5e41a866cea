// Anchor of the common layer's class table (the type records of the modes, scenes, objects and events no title owns).
#pragma once

namespace app {

// Static libraries keep an object file only when something refers to it, and
// nothing refers to a class that is created by name. Calling the anchor keeps
// the table, and with it every record and class it names, in the program.
void linkCommonClasses();

} // namespace app
