// Entry of the medalslots program.
#include "ProgramMain.h"

int main(int argc, char** argv) { return app::programMain(argc, argv); }
