// Process start-up and exit of the game program.
#include "ProcessServices.h"

#include <cstdio>

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "basalt/LoggerList.h"
#include "cabinet/BackupFolderLock.h"
#include "cabinet/SystemContext.h"
#include "com/Singleton.h"
#include "framework/SystemFlags.h"
#include "shm/IpcScope.h"
#include "win32/Socket.h"
#include "win32/SystemTime.h"

namespace app {

namespace {

glb::Settings* gSettings = nullptr;
SystemContext* gSystemContext = nullptr;
BackupFolderLock* gSaveFolderLock = nullptr; // held from the settings to the exit

void logToEngine(int level, const char* text)
{
    if (level == 0)
        oreUtil::logError(text);
    else if (level == 1)
        oreUtil::logWarning(text);
    else
        oreUtil::logInfo(text);
}

} // namespace

SystemConfig systemConfigFromSettings(const glb::Settings& settings)
{
    SystemConfig c;
    c.usePf = settings.getInt("UsePf");
    c.saveFilePath = settings.getStringValue("SaveFilePath");
    c.gameId = settings.getStringValue("GameID");
    c.projectName = settings.getStringValue("ApplicationProjectName");
    c.date = settings.getStringValue("ApplicationDate");
    c.major = std::uint8_t(settings.getU32("ApplicationMajorNo"));
    c.minor = std::uint8_t(settings.getU32("ApplicationMinorNo"));
    c.patch = std::uint8_t(settings.getU32("ApplicationPatchNo"));
    c.log = logToEngine;
    std::string host;
    if (settings.getString("MedalBankServerName", host))
        c.medalBankHost = host;
    if (settings.getString("CardServerName", host))
        c.cardServerHost = host;
    if (settings.getString("PcMedalBankServer", host))
        c.pcMedalBankServer = host;
    return c;
}

bool startProcessServices(const char* configScript, std::string* reason)
{
    gSettings = new glb::Settings;
    if (!gSettings->createState() || !gSettings->load(configScript)) {
        // Starting without the configuration would run with every key absent
        // (PC backup in a folder named "dummy"): refuse instead.
        if (reason != nullptr)
            *reason = std::string("cannot read the configuration script \"") + configScript +
                      "\": " + gSettings->lastError();
        gSettings->destroyState();
        delete gSettings;
        gSettings = nullptr;
        return false;
    }
    gSaveFolderLock = new BackupFolderLock(gSettings->getStringValue("SaveFilePath"));
    const BackupFolderLock::State lock = gSaveFolderLock->state();
    // PC mode keeps its backup there: a game that cannot store would take medals and lose them.
    const bool storesThere = gSettings->getInt("UsePf") == 0;
    if (lock == BackupFolderLock::State::InUse ||
        (storesThere && (lock == BackupFolderLock::State::NoFolder || lock == BackupFolderLock::State::Unwritable))) {
        if (reason != nullptr)
            *reason = "the save folder \"" + gSaveFolderLock->folder() + "\" " +
                      (lock == BackupFolderLock::State::InUse
                           ? std::string("is in use by another game program (one program per save folder)")
                       : lock == BackupFolderLock::State::NoFolder
                           ? "cannot be opened: " + gSaveFolderLock->reason()
                           : "cannot be written: " + gSaveFolderLock->reason());
        delete gSaveFolderLock;
        gSaveFolderLock = nullptr;
        gSettings->destroyState();
        delete gSettings;
        gSettings = nullptr;
        return false;
    }
    glb::setSettingsObject(gSettings);
    // The simulated PC's battery clock lives beside the save data (not in "save\", which is
    // removed to clear the backup): a date and time set in the test menu hold after a restart.
    if (lock == BackupFolderLock::State::Held) {
        const std::string& folder = gSaveFolderLock->folder();
        const std::string battery = folder + (folder.back() == '/' ? "" : "/") + "clock.txt";
        if (!win32::keepClockIn(battery))
            std::fprintf(stderr, "medalslots: \"%s\" holds no clock offset; the clock runs as the host's\n",
                         battery.c_str());
    }
    // Before any shared memory is named: without MB_IPC_SCOPE the game meets only the relay and
    // the card-reader service of this user and this save folder, as they default the same way.
    mb::useDefaultIpcScope(gSettings->getStringValue("SaveFilePath"));
    SystemFlags::create()->init();
    WSADATA wsa{};
    WSAStartup(2, &wsa);
    gSystemContext = new SystemContext(systemConfigFromSettings(*gSettings));
    if (!gSystemContext->initialize())
        std::fprintf(stderr, "medalslots: the platform services did not all start; going on.\n");
    return true;
}

void endProcessServices()
{
    if (gSystemContext != nullptr) {
        gSystemContext->setDisplayMode(0);
        gSystemContext->terminate();
        delete gSystemContext;
        gSystemContext = nullptr;
    }
    SystemFlags::destroy();
    // The medal-bank library's singletons (its core holds the medal-bank block open): gone with
    // the system context, so that the block goes with its last holder.
    mb::Singleton::destroyAll();
    WSACleanup();
    delete gSaveFolderLock; // the last backup write is done
    gSaveFolderLock = nullptr;
    if (gSettings != nullptr) {
        glb::setSettingsObject(nullptr);
        if (gSettings->destroyState())
            delete gSettings;
        gSettings = nullptr;
    }
}

} // namespace app
