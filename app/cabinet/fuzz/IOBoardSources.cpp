// Fuzz target sources: the I/O board's link, whose file-local names repeat the control-panel board's.
#include "../ComIOBoard.cpp"
