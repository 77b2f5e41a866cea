// Fuzz target sources: the game's side of the answer slot alone, without the medal-bank screens.
// The library's build compiles these sources in its own batches, so the target takes them here.
#include "../CmdPacket.cpp"
#include "../Usr.cpp"
