// Fuzz target sources: the bank file readers alone, without the engine.
// The library's build compiles these sources in its own batches, so the target takes them here.
#include "../BankFormat.cpp"
