// Start-up, the step of the main loop and the exit sequence of the card-reader service.
#include "PlumaReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BoardInitializer.h"
#include "CardReaderShm.h"
#include "DirectReader.h"
#include "PdPlumaReader.h"
#include "PlumaConsole.h"
#include "PlumaDebugLog.h"
#include "PlumaKeys.h"
#include "PlumaLibHolder.h"
#include "PlumaPortHolder.h"
#include "PlumaServiceSettings.h"
#include "shm/InstanceLock.h"
#include "shm/IpcScope.h"
#include "win32/Profile.h"

namespace pluma {

namespace {

// The service's state: one instance for the process.
struct Service {
    std::unique_ptr<mb::InstanceLock> lock; // one service per cabinet: held for the process's life
    std::unique_ptr<CardReaderShm> shm;
    std::unique_ptr<pdPluma::Reader> reader;
    std::uint32_t recheck = 0;
    char gameLatch = 0, serialLatch = 0;
    std::uint32_t lastGameState = 0;
};

Service& service()
{
    static Service s; // the named singleton's slot
    return s;
}

std::string text(const CardReaderShm& shm, std::size_t offset, std::size_t size)
{
    char b[17] = {};
    shm.readBytes(offset, b, size);
    return std::string(b, strnlen(b, size));
}

// Why the settings file gives nothing, or empty when it is a readable regular file. Opened
// without blocking: a FIFO in its place must not hold the start.
std::string iniProblem(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? std::string() : "is not a regular file";
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::string PlumaReader::iniPath()
{
    if (const char* p = std::getenv("PLUMAREADER_INI"))
        return p;
    return "./PlumaReader.ini";
}

PlumaReader::Settings PlumaReader::loadIni(const std::string& path)
{
    Settings s;
    const char* file = path.c_str();
    char buffer[256];
    const std::string problem = iniProblem(path);
    if (!problem.empty())
        std::printf(" Settings      : %s %s: every setting below is its default\n", file, problem.c_str());
    GetPrivateProfileStringA("PlumaReader", "KeyChipID", "", buffer, 16, file);
    s.keyChipId = buffer;
    std::printf(" S/N : %s\n", buffer);
    s.comPortNo = int(GetPrivateProfileIntA("PlumaReader", "ComPortNo", 1, file));
    if (s.comPortNo < 1 || s.comPortNo > 9)
        s.comPortNo = 1;
    std::printf(" Com Port No   : %d\n", s.comPortNo);
    // The unit list is fixed: the value above is shown, never used.
    std::printf(" Reader Port   : COM%d (always; \"ComPortNo\" does not change it)\n", kReaderPort);
    s.feliCa = int(GetPrivateProfileIntA("PlumaReader", "Felica", 1, file));
    std::printf(" Felica        : %s\n", s.feliCa != 0 ? "Use" : "No Use");
    s.readerTimeout = int(GetPrivateProfileIntA("PlumaReader", "ReaderTimeout", 30, file));
    std::printf(" ReaderTimeout : %dsec\n", s.readerTimeout);
    s.dummyMode = int(GetPrivateProfileIntA("PlumaReader", "DummyMode", 0, file)) == 1;
    std::printf(" Dummy Mode    : %s\n", s.dummyMode ? "ON" : "OFF");
    GetPrivateProfileStringA("PlumaReader", "CardServer", "localhost", buffer, sizeof buffer, file);
    s.cardServer = buffer;
    s.cardServerPort = int(GetPrivateProfileIntA("PlumaReader", "CardServerPort", 22345, file));
    if (s.cardServerPort < 1 || s.cardServerPort > 65535)
        s.cardServerPort = 22345;
    s.stepScale = int(GetPrivateProfileIntA("PlumaReader", "StepScale", 1, file));
    if (s.stepScale < 1)
        s.stepScale = 1;
    std::printf(" Card Server   : %s:%d\n", s.cardServer.c_str(), s.cardServerPort);
    GetPrivateProfileStringA("PlumaReader", "SaveFilePath", "./Data/SaveData/", buffer, sizeof buffer, file);
    s.saveFolder = buffer;
    std::fflush(stdout);
    return s;
}

bool PlumaReader::openSharedMemory(std::uint32_t, std::uint32_t)
{
    Service& s = service();
    s.shm = std::make_unique<CardReaderShm>();
    if (!s.shm->open()) {
        s.shm.reset();
        return false;
    }
    return true;
}

bool PlumaReader::Init()
{
    Service& s = service();
    s.shm.reset();
    const std::string ini = iniPath();
    const Settings settings = loadIni(ini);
    // Without MB_IPC_SCOPE the service meets only the game of this user and save folder.
    mb::useDefaultIpcScope(settings.saveFolder);
    std::printf(" IPC Scope     : %s\n", mb::ipcScope().c_str());
    std::fflush(stdout);
    if (!s.lock) {
        s.lock = std::make_unique<mb::InstanceLock>("PlumaReader_Application");
        if (!s.lock->acquired()) {
            // A second service would clear the reader block under the first and share its log.
            std::printf("PlumaReader: another PlumaReader holds this cabinet's card reader (%s); "
                        "this one does not start.\n",
                        mb::describeSharedMemory(CardReaderShm::kKey).c_str());
            std::fflush(stdout);
            s.lock.reset();
            return false;
        }
    }

    PlumaServiceConfig config;
    const std::string keyFile = folderOf(ini) + PlumaKeys::kFileName;
    std::string problem;
    if (PlumaKeys::load(keyFile, config.keys, problem) != PlumaKeys::Status::Ok) {
        // The keys themselves are never printed.
        std::printf("%s: %s\n", keyFile.c_str(), problem.c_str());
        std::fflush(stdout);
        return false;
    }
    config.serverHost = settings.cardServer;
    config.serverPort = std::uint16_t(settings.cardServerPort);
    config.stepScale = settings.stepScale;
    PlumaServiceSettings::set(config);

    if (!openSharedMemory(CardReaderShm::kKey, CardReaderShm::kSize))
        return false;
    s.shm->startService();
    const int units[] = {kReaderPort};
    PlumaPortHolder::getInstance()->initialize(units, 1, false);
    s.reader = std::make_unique<pdPluma::Reader>(0, kReaderPort, s.shm.get());
    PlumaConsole::setUp();
    if (PlumaPortHolder::getInstance()->openMask() & (1u << kReaderPort)) {
        std::printf("PlumaReader::Init Success.\n");
    } else {
        // The port is opened once, here: without it the service cannot reach its reader until
        // it is started again, however often the unit check repeats.
        const double seconds = PlumaServiceSettings::scaled(pdPluma::Reader::kRecheckSteps) * 0.016;
        std::printf("PlumaReader: started without its reader: COM2 did not open (the line above says why). "
                    "It keeps running: each unit check fails (\"Err No.1\") and is repeated every %.1f s, and "
                    "every read ends in a reader error. Map COM2 and start PlumaReader again.\n",
                    seconds);
    }
    std::fflush(stdout);
    s.recheck = 0;
    return true;
}

bool PlumaReader::Execute()
{
    Service& s = service();
    CardReaderShm& shm = *s.shm;
    const std::string gameId = text(shm, CardReaderShm::GameId, 6);
    const std::string serial = text(shm, CardReaderShm::MachineSerial, 12);
    const std::uint32_t storeId = shm.header32(CardReaderShm::StoreId);

    if (s.gameLatch == 0 && s.serialLatch == 0 && !gameId.empty() && !serial.empty()) {
        s.gameLatch = gameId[0];
        s.serialLatch = serial[0];
        s.lastGameState = 1;
    }
    const std::uint16_t gameState = shm.header16(CardReaderShm::GameState);
    if (gameState != s.lastGameState) {
        shm.setHeader16(CardReaderShm::ServiceStatus, gameState == 2 ? 1 : 0);
        s.lastGameState = gameState;
    }

    s.reader->run();
    if (s.reader->identityFlag() && !gameId.empty() && !serial.empty()) {
        s.reader->setIdentityFlag(false);
        const bool ok = BoardInitializer::getInstance()->init(0, gameId.c_str(), serial.c_str(), storeId);
        std::printf("BOARD INIT UNIT %d : %s\n", 0, ok ? "DONE" : "FAIL");
        std::fflush(stdout);
    }

    if (gameState == 2) {
        if (s.recheck != 0 && --s.recheck == 0)
            shm.setHeader32(CardReaderShm::CheckStage, 0);
        const std::uint32_t stage = shm.header32(CardReaderShm::CheckStage);
        if (stage == 0) {
            shm.setHeader32(CardReaderShm::CheckStage, 1);
            std::printf("GAME ID [%s] KEYCHIP ID [%s] : STORE ID [%x]\n", gameId.c_str(), serial.c_str(), storeId);
            std::fflush(stdout);
            BoardInitializer::getInstance()->init(0, gameId.c_str(), serial.c_str(), storeId);
            BoardInitializer::getInstance()->start();
        } else if (stage == 1) {
            const int r = BoardInitializer::getInstance()->poll();
            if (r != 0) {
                shm.setHeader16(CardReaderShm::ServiceStatus, r == 1 ? 2 : 1);
                shm.setHeader32(CardReaderShm::CheckStage, std::uint32_t(r + 1));
                s.recheck = std::uint32_t(PlumaServiceSettings::scaled(kRecheckSteps));
            }
        }
    }

    bool end = false;
    const int key = PlumaConsole::peek();
    if (key >= 0) {
        PlumaConsole::take();
        if (key == 27) {
            std::printf("PlumaReader::Cancel()\n");
            std::fflush(stdout);
            end = true;
        }
    }
    shm.setReader32(CardReaderShm::Heartbeat, shm.reader32(CardReaderShm::Heartbeat) + 1);
    return end;
}

void PlumaReader::exit()
{
    Service& s = service();
    PlumaConsole::restore();
    // The reader's threads and drivers end before the ports and queues they use are freed.
    s.reader.reset();
    DirectReader::releaseAll();
    PlumaLibHolder::release();
    BoardInitializer::release();
    if (s.shm)
        s.shm->close();
    s.shm.reset();
    s.lock.reset();
    PlumaPortHolder::getInstance()->shutdown();
    PlumaPortHolder::release();
    std::printf("PlumaReader::exit()\n");
    std::fflush(stdout);
}

} // namespace pluma
