// Anchor of Deca poker's class table (the type records of the title's modes, scenes, objects and events).
#pragma once

namespace app {

// Keeps the title's class table in the program: call it at start-up,
// before the factory maps are built (see framework/CommonClasses.h).
void linkDecaPokerClasses();

} // namespace app
