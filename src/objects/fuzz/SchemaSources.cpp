// Fuzz target sources: the tests' record classes, which the restore targets restore into.
// The tests' build compiles these sources in its own batches, so the targets take them here.
#include "../tests/TestSchema.cpp"
#include "../tests/StreamSchema.cpp"
