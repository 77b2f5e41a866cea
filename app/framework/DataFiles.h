// The data files the program could not read, so a screen that needs them can refuse to go on.
#pragma once

#include <string>
#include <vector>

namespace app {

// Every file the resource loader or the font registry could not read, each once.
std::vector<std::string> unreadableDataFiles();
// Whether the resource loader still has reads to finish.
bool dataFilesLoading();

} // namespace app
