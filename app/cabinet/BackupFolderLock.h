// One game program per save folder: a lock on the folder held for the program's life.
#pragma once

#include <string>

namespace app {

// Two programs writing one save folder overwrite each other's backup frame by frame, so the
// second one must not start. The lock is the kernel's on the folder itself: it follows the
// folder whatever path names it, and it is gone when the holder dies, even by SIGKILL.
class BackupFolderLock {
public:
    enum class State { Held, InUse, NoFolder, Unwritable };

    // The save path as the settings give it ("SaveFilePath", '\' taken as '/'; empty is ".").
    explicit BackupFolderLock(const std::string& savePath);
    ~BackupFolderLock();
    BackupFolderLock(const BackupFolderLock&) = delete;
    BackupFolderLock& operator=(const BackupFolderLock&) = delete;

    // NoFolder: the folder cannot be opened, so nothing can be stored in it either.
    // Unwritable: it opens, but a file cannot be made in it. Neither may hold a PC backup.
    State state() const { return state_; }
    const std::string& folder() const { return folder_; }
    // Why the folder is NoFolder or Unwritable, in the system's words ("No such file or directory").
    const std::string& reason() const { return reason_; }

private:
    std::string folder_;
    int fd_ = -1;
    State state_ = State::NoFolder;
    std::string reason_;
};

} // namespace app
