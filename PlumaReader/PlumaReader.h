// The card-reader service program: settings, the shared block, the port layer and the 16 ms step.
#pragma once

#include <cstdint>
#include <string>

namespace pluma {

class PlumaReader {
public:
    struct Settings {
        std::string keyChipId;
        int comPortNo = 1;
        int feliCa = 1;
        int readerTimeout = 30;
        bool dummyMode = false;
        std::string cardServer = "localhost";
        int cardServerPort = 22345;
        int stepScale = 1;
        std::string saveFolder = "./Data/SaveData/"; // the game's, for the default IPC scope
    };
    static constexpr int kRecheckSteps = 36000;
    static constexpr int kReaderPort = 2; // the reader/writer unit is always on COM2

    // The settings file: ".\PlumaReader.ini" in the working directory, or PLUMAREADER_INI.
    static std::string iniPath();
    static bool Init();
    static Settings loadIni(const std::string& path);
    static bool openSharedMemory(std::uint32_t number, std::uint32_t size);
    // One step; true when the service is to end.
    static bool Execute();
    static void exit();
};

} // namespace pluma
