// The scope in front of the names of the cabinet's shared memories and single-instance locks.
#pragma once

#include <string>

namespace mb {

// The environment variable MB_IPC_SCOPE, empty when it is not set.
std::string ipcScope();
// The scope of one cabinet: this user and the save folder (by its absolute path), so that
// the programs of one cabinet meet and those of another user or another save folder do not.
std::string defaultIpcScope(const std::string& saveFolder);
// Sets MB_IPC_SCOPE to defaultIpcScope(saveFolder) unless it is already set. It changes the
// environment: call it at start, before any thread runs.
void useDefaultIpcScope(const std::string& saveFolder);
// How a program names one of its shared memories to a person: the key's number and the scope
// apart ("4096" of IPC scope "u1000-...-"), not the run-together name of the mapping.
std::string describeSharedMemory(unsigned key);

}  // namespace mb
