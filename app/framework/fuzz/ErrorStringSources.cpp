// Fuzz target sources: the error text reader alone, without the framework.
// The library's build compiles these sources in its own batches, so the target takes them here.
#include "../ErrorStringTable.cpp"
