// Fuzz target sources: the touch wrapper and the port dispatcher alone.
// The library's build compiles these sources in its own batches, so the target takes them here.
#include "../TouchWrapper.cpp"
#include "../Serial.cpp"
#include "../Timer.cpp"
#include "../Debug.cpp"
