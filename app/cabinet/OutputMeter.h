// The start-up text snapshot of the selected title's meters, daily log and the trouble log.
#pragma once

namespace app {

class BackupUserAppli;
class FileAccess;

class OutputMeter {
public:
    virtual ~OutputMeter() = default;
    // Writes "log_meter\<date and time>.txt" below the save path when the USB key-file probe
    // answered true at this start; otherwise does nothing. A failed line is skipped.
    void output(bool keyFileFound, const BackupUserAppli& backup, FileAccess& files);
};

} // namespace app
