// Fuzz target sources: the touch controller driver, whose file-local names repeat the dispatcher's.
#include "../TouchExii7720sc.cpp"
