// Start-up, per-frame update and teardown of the game layer.
#include "GameApp.h"

#include <cstdio>

#include "HandleLayer.h"

#include "BackupLogicContext.h"
#include "EngineInput.h"
#include "LiveCabinetPort.h"
#include "ProgramScreenServices.h"
#include "ProgramTitleCatalog.h"
#include "ScreenComposite.h"
#include "ScreenMedia.h"

#include "GameLib/FrameRateManager.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "media/SoundPlayer.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupModeLink.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "CabinetLink.h"
#include "cabinet/CoinExchangeManager.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/ErrorBackupView.h"
#include "cabinet/FileAccess.h"
#include "cabinet/GameSettingManager.h"
#include "cabinet/HelpManager.h"
#include "cabinet/IOBoardBackup.h"
#include "cabinet/MedalBankManager.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SoftButtonFaces.h"
#include "medalbank/MbAppliBaseManager.h"
#include "cabinet/NetworkMonitor.h"
#include "cabinet/PlumaManager.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/DebugPageHolder.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorStringTable.h"
#include "framework/ErrorTable.h"
#include "framework/Factory.h"
#include "framework/GameLogicCommon.h"
#include "framework/GameLogicHolder.h"
#include "framework/GameModeManager.h"
#include "framework/GameObject.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectInitMessage.h"
#include "framework/screen/ObjectMedalBank.h"
#include "media/GameSound.h"
#include "media/MovieChannelSet.h"
#include "media/XactDriver.h"
#include "platform/ArcadeManager.h"
#include "pumice/Zdx.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace app {

namespace {

// Builds the game layer's managers at start-up, steps them once per frame and takes them down
// again. GameApp::initialize() fills one Parts object; many of its members hold raw pointers to
// others or are published through global setters, so the order of building and of teardown
// matters. Most per-screen calls go through accessors such as modeManager(), which depend on
// setCurrentScreen() having been called first. A frame updates the modes of the enabled screens,
// then the shared input and coin steps, then each screen's logic and drawing, and last the fonts,
// sound and system. Parts::backup also marks the layer as running: while it is null, updateFrame()
// and terminate() do nothing.
constexpr const char* kBaseScenes[] = {"SceneClear", "SceneUpClear", "SceneNowLoading", "SceneDebugDisplay"};
// Must hold the same names as kBaseScenes. A scene added only to the first list would be created
// in initialize() but not released by name in terminate().
constexpr const char* kBaseScenesReleaseOrder[] = {"SceneNowLoading", "SceneDebugDisplay", "SceneUpClear",
                                                   "SceneClear"};

// Gives callers a reference they can use without a null check: when no settings object is
// registered they read from an empty one. That one is a function-local static, so the reference
// stays valid after the return.
const glb::Settings& settings()
{
    static const glb::Settings empty;
    const glb::Settings* s = glb::getSettingsObject();
    return s != nullptr ? *s : empty;
}

// Raises the boards' errors in the error manager.
class ErrorManagerSink final : public BoardErrorSink {
public:
    // Keeps only a reference. The devices raise errors through this object, so terminate()
    // destroys them before it releases the error manager.
    explicit ErrorManagerSink(ErrorManager& errors) : errors_(errors) {}
    void raiseError(std::uint32_t index) override { errors_.raise(index); }

private:
    ErrorManager& errors_;
};

class ContextReconnector final : public UsbReconnector {
public:
    explicit ContextReconnector(SystemContext& context) : context_(context) {}
    // Both arguments are ignored: whatever pair is passed, the context reconnects the panel's USB
    // link and its result is handed back.
    bool reconnectUsb(std::uint16_t, std::uint16_t) override { return context_.reconnectPanelUsb(); }

private:
    SystemContext& context_;
};

// What the sound functions read from the backup and the screens.
class BackupSoundContext final : public GameSoundContext {
public:
    // Nothing is cached. Each query reads the backup again, so a title or volume changed there is
    // seen by the next sound call.
    explicit BackupSoundContext(BackupUserAppli& backup) : backup_(backup) {}
    std::uint32_t selectedGame() const override { return backup_.settingVersion()->getSelectedGame(); }
    std::uint32_t soundVolume() const override { return backup_.settingVersion()->getSoundVolume(); }
    // The app:: qualifier is needed: an unqualified call would find this member function and
    // recurse without end.
    std::uint32_t currentScreen() const override { return app::currentScreen(); }

private:
    BackupUserAppli& backup_;
};

} // namespace

// Owner of what the game layer builds. C++ destroys members in reverse order of declaration, so a
// logic or debug page holder that terminate() had to leave in place still goes before logicContext
// and titles, the two objects it was constructed from. Keep those two declared above the arrays.
struct GameApp::Parts {
    std::unique_ptr<glb::SpriteHandle> composite;
    CompositeLayout layout;
    // The system and backup pointers are borrowed from SystemContext and are not deleted here.
    // terminate() sets only backup back to null.
    SystemContext* system = nullptr;
    BackupUserAppli* backup = nullptr;

    glb::FrameRateManager frameRate;
    // Owned despite the raw pointer: initialize() creates the driver with new and terminate()
    // deletes it.
    glb::XactDriver* sound = nullptr;
    glb::MovieContext* movies = nullptr;
    HandleLayer handles;

    std::unique_ptr<ErrorStringTable> errorTexts;
    std::unique_ptr<ErrorManager> errors;
    std::unique_ptr<ErrorManagerSink> errorSink;
    std::unique_ptr<ContextReconnector> usb;
    std::unique_ptr<RecordIOBoardBackup> ioBackup;
    // Its address is handed out as keyboard, as mouse and to the screen services, so it must stay
    // at one place in memory. Parts lives on the heap and is not moved, which ensures that.
    EngineInput input;
    std::unique_ptr<DeviceRegistry> devices;

    std::unique_ptr<CoinExchangeManager> coinExchange;
    std::unique_ptr<GameSettingManager> gameSetting;
    std::unique_ptr<DemoSikomiManager> demo;
    std::unique_ptr<HelpManager> help;
    std::unique_ptr<PlumaManager> cardReader;
    // Latch for updateFrame(): on the platform the card reader is told once that the network is
    // up, not on every frame after that.
    bool cardNetworkAnnounced = false;
    std::unique_ptr<FileAccess> medalBankLog; // the daily text log's save folder; outlives the manager
    std::unique_ptr<MedalBankManager> medalBank;

    std::unique_ptr<LiveCabinetPort> port;
    std::unique_ptr<CoinMedalRoutine> coinMedal;
    std::unique_ptr<CabinetLink> cabinetLink;
    std::unique_ptr<ProgramScreenServices> screenServices;
    // Kept here and not as a local of initialize(), because setBetReceptionParts() receives its
    // address.
    BetReceptionParts betReception;

    std::unique_ptr<BackupModeLink> modeLink;
    std::unique_ptr<BackupSoundContext> soundContext;
    std::unique_ptr<BackupLogicContext> logicContext;
    TitleLogicCatalog titles = programTitleCatalog();
    // One slot per screen. The slot of a disabled screen stays null, so users test it before the
    // call.
    std::unique_ptr<GameLogicHolder> logic[kScreenCount];
    std::unique_ptr<DebugPageHolder> debugPages[kScreenCount];
};

// Parts exists from construction on with a null backup, so updateFrame() and terminate() can be
// called before initialize() and simply return.
GameApp::GameApp() : p_(std::make_unique<Parts>()) {}

// After an explicit terminate() the backup pointer is null, so this second call returns at once
// and the teardown runs only once.
GameApp::~GameApp() { terminate(); }

// Asks for screen 0 by number and so neither depends on the current screen nor changes it.
const char* GameApp::currentModeName() const
{
    GameModeManager* m = modeManagerOf(0);
    return m ? m->currentModeName() : "dummy";
}

// Does nothing for a null base or when screen 0 is disabled. Otherwise it only places a request on
// the debug layer's scene. The current screen is switched to 0 for the lookup and put back at the
// end, so the caller's selection is kept.
void GameApp::saveMainTarget(const char* base)
{
    if (base == nullptr || !isScreenEnabled(0))
        return;
    const std::uint32_t screen = currentScreen();
    setCurrentScreen(0);
    // The debug layer is the last scene on target 0 before the target is
    // copied to the window, so its end of draw sees the finished picture.
    GameSceneManager* scenes = sceneManager();
    GameScene* layer = scenes ? scenes->find("SceneDebugDisplay") : nullptr;
    // A missing scene manager, layer or handle leaves handle null, and the request is then dropped
    // without a report.
    if (glb::SceneHandle* handle = layer ? layer->sceneHandle() : nullptr)
        handle->getScene()->requestSaveToFile(base);
    setCurrentScreen(screen);
}

bool GameApp::initialize()
{
    Parts& p = *p_;
    const glb::Settings& s = settings();
    p.system = SystemContext::instance();
    p.backup = p.system ? p.system->backup() : nullptr;
    // The result is true here too, so a caller cannot tell from it that the game layer is absent.
    if (p.backup == nullptr)
        return true; // nothing of the game layer can run without its backup

    // Handle-layer services.
    glb::FrameRateManager::Config rate;
    // The setting works as a switch, not as a rate: 0 gives 60, and every other value gives 30,
    // even a stored 60.
    rate.refreshRate = s.getInt("Fps") == 0 ? 60 : 30;
    rate.frameRate = 30;
    rate.flag1 = 1;
    rate.step = 1;
    p.frameRate.initialize(rate);
    p.soundContext = std::make_unique<BackupSoundContext>(*p.backup);
    p.logicContext = std::make_unique<BackupLogicContext>(*p.backup);
    setGameSoundContext(p.soundContext.get());
    p.sound = new glb::XactDriver;
    glb::XactDriver::Config soundConfig;
    const std::uint32_t title = p.backup->settingVersion()->getSelectedGame();
    // A stored title number at or above kSoundTitleCount takes entry 0, which keeps the index
    // inside the table.
    soundConfig.globalSettingsPath = TitleSoundFileTable[title < kSoundTitleCount ? title : 0].globalSettings;
    soundConfig.sourceChannels = 2;
    soundConfig.outputChannels = s.getInt("UsePf") != 0 ? 6 : 2;
    p.sound->initialize(&soundConfig);
    p.movies = glb::MovieContext::create();
    // create() may return null; start-up then goes on without a movie context, and terminate()
    // tests the pointer again.
    if (p.movies)
        p.movies->init();
    p.handles.start();
    // The element count is part of startVoicePools()'s parameter type, so this array must have
    // exactly glb::kScreenCount entries to compile. Entries beyond the two listed would be false.
    const bool voiceScreens[kScreenCount] = {isScreenEnabled(0), isScreenEnabled(1)};
    p.handles.startVoicePools(p.sound, voiceScreens);

    // Error texts, error manager, backup check, boot stamp.
    p.errorTexts = std::make_unique<ErrorStringTable>();
    p.errorTexts->load();
    p.errors = std::make_unique<ErrorManager>();
    // The manager is given a pointer to the text table. The table is therefore made first, and
    // terminate() resets it after the manager.
    p.errors->init(makeErrorBackupView(*p.backup), p.errorTexts.get());
    p.system->setErrorManager(p.errors.get());
    // A settings commit or METER & SETTING CLEAR asked for a play-state reset: the selected
    // title's own reset, so that its lines and bet come back with the cleared block.
    BackupUserAppli* backup = p.backup;
    // The title is read when the reset runs, not when the callback is installed, so a title
    // selected after start-up gets its own reset.
    p.system->setPlayStateReset([backup] {
        resetCommonForTitle(*backup->common(), TitleId(backup->settingVersion()->getSelectedGame()));
    });
    // Runs once the error manager and the reset callback are installed, and before the meter
    // writes further down, so the check sees the backup without this start's stamps.
    p.system->checkBackupAtStart();
    p.system->raiseStartErrors();
    if (s.getInt("UsePf") == 0 && p.errors->isActive(ErrorBackupDataBad))
        // The first start on a fresh save folder always stops here; say how to go on.
        std::fprintf(stderr, "medalslots: \"Backup RAM Data Bad.\" (a fresh or unreadable backup in %s): turn the "
                             "reset key to go on: Home or Page Down on the keyboard, or \"input 8 1\" then "
                             "\"input 8 0\" at the I/O board simulator\n",
                     s.getStringValue("SaveFilePath").c_str());
    BackupSysMeter& sys = *p.backup->sysMeter();
    sys.set64(sysmeter_offset::LastPowerOn, std::uint64_t(getCurrentTime()));
    // Read, add one, write back: a stored count of 41 becomes 42 on this start. AfterPowerOnGames,
    // by contrast, begins at 0 on every start.
    sys.set32(sysmeter_offset::PowerOnTimes, sys.get32(sysmeter_offset::PowerOnTimes) + 1);
    sys.set32(sysmeter_offset::AfterPowerOnGames, 0);
    // Everything counted from here on must survive a power cut: the write-back
    // runs from the first frame, not only from the menus that the boot leads to.
    p.system->setBackupWriteEnabled(1);

    // Device registry.
    p.errorSink = std::make_unique<ErrorManagerSink>(*p.errors);
    p.usb = std::make_unique<ContextReconnector>(*p.system);
    p.ioBackup = std::make_unique<RecordIOBoardBackup>(p.backup->common()->data(), p.backup->settingVersion()->data(),
                                                       p.backup->sysMeter()->data());
    DeviceRegistryConfig deviceConfig;
    deviceConfig.readSettings(s);
    deviceConfig.readDipSwitches(oreArcade2::ArcadeManager::getDipSwitches());
    deviceConfig.title = p.backup->settingVersion()->getSelectedGame();
    // The touch panel starts on the calibration the test menu's adjustment page stored.
    for (std::uint32_t i = 0; i < 5; ++i) {
        // Five stored points, 0 to 4. The second argument picks the axis: 0 for x, 1 for y.
        deviceConfig.calibration.x[i] = p.backup->settingVersion()->getCalibrationPoint(i, 0);
        deviceConfig.calibration.y[i] = p.backup->settingVersion()->getCalibrationPoint(i, 1);
    }
    DeviceRegistryServices services;
    // The pointers in services refer to objects owned by Parts, which must live until terminate()
    // has destroyed the registry.
    services.errors = p.errorSink.get();
    services.ioBackup = p.ioBackup.get();
    services.writeBackGate = p.backup;
    services.usb = p.usb.get();
    services.keyboard = &p.input;
    services.mouse = &p.input;
    SystemContext* system = p.system;
    // Packs two switches into one byte: switch 0 is bit 0 and switch 1 is bit 1. Only switch 1 on
    // gives 2, both on give 3. The state is read anew on each call.
    services.platformSwitches = [system] {
        return std::uint8_t((system->isPlatformSwitchOn(0) ? 1 : 0) | (system->isPlatformSwitchOn(1) ? 2 : 0));
    };
    p.devices = std::make_unique<DeviceRegistry>();
    p.devices->build(deviceConfig, services);

    // Factory maps.
    createGameFactories();

    // Cabinet-wide service managers.
    p.coinExchange = std::make_unique<CoinExchangeManager>();
    p.coinExchange->init();
    CoinExchangeManager::setInstance(p.coinExchange.get());
    p.gameSetting = std::make_unique<GameSettingManager>();
    p.gameSetting->init(p.backup->common()->getRateIndex());
    p.demo = std::make_unique<DemoSikomiManager>();
    // Takes the raw gameSetting pointer, so the setting manager is created first and terminate()
    // resets the help manager before it.
    p.help = std::make_unique<HelpManager>(p.gameSetting.get());
    p.cardReader = std::make_unique<PlumaManager>(p.backup->common());
    CardReaderIdentity identity;
    p.system->getGameId(identity.gameId);
    identity.machineSerial = p.system->getMainId();
    identity.storeId = p.system->getStoreId();
    p.cardReader->open(identity);
    if (!p.system->usePf())
        p.cardReader->setGameState(2); // a PC has no network monitor: its network counts as up
    p.medalBank = std::make_unique<MedalBankManager>(p.backup, p.cardReader.get());
    MbGameContext medalBankContext;
    medalBankContext.backup = p.backup;
    medalBankContext.cardReader = p.cardReader.get();
    medalBankContext.errors = p.errors.get();
    medalBankContext.system = p.system;
    // The panel pointer is fetched once, here, so the device registry must already be built.
    medalBankContext.panel = p.devices->getPanel();
    // A PC has no network monitor: its network counts as up, as for the card reader.
    medalBankContext.networkState = [system]() -> std::uint32_t {
        return system->usePf() ? system->getNetworkErrorCode() : 2;
    };
    // Lines go nowhere while the save folder is not an existing directory (the storage is not there).
    p.medalBankLog = std::make_unique<FileAccess>(s.getStringValue("SaveFilePath"));
    // The text logs go to the log storage only while it is mounted (known since the start-up check).
    medalBankContext.logFiles = isLogStorageMounted() ? p.medalBankLog.get() : nullptr;
    medalBankContext.playSound = [](const char* name) { playSoundByName(name); };
    auto medalBankFrontEnd = std::make_unique<MbAppliBaseManager>(medalBankContext);
    // The window works on the current screen's objects, found by class name each frame (none on
    // a screen without them), and holds its session while the error overlay or the test menu is up.
    medalBankFrontEnd->setScreenObjects([] {
        MbScreenObjects o;
        if (GameObjectManager* objects = objectManager()) {
            // The cast leaves a pointer null both when no object has that name and when the one
            // found has another type.
            o.window = dynamic_cast<ObjectMedalBank*>(objects->find("ObjectMedalBank"));
            o.bottomFrame = dynamic_cast<ObjectButtomFrame*>(objects->find("ObjectButtomFrame"));
            o.gameFrame = dynamic_cast<ObjectGameFrame*>(objects->find("ObjectGameFrame"));
        }
        return o;
    });
    medalBankFrontEnd->setOverlayOpen([] {
        // Looks at the mode manager of whichever screen is current at the time of the call.
        // Without a manager the overlay counts as closed.
        const GameModeManager* modes = modeManager();
        return modes != nullptr && (modes->isErrorRequested() || modes->isSystemMenuRequested());
    });
    // Ownership moves to the manager and the local pointer is null afterwards, so both callbacks
    // have to be set above. init() then runs with the front end in place.
    p.medalBank->setFrontEnd(std::move(medalBankFrontEnd));
    p.medalBank->init();

    LiveCabinetParts parts;
    parts.devices = p.devices.get();
    parts.system = p.system;
    parts.cardReader = p.cardReader.get();
    parts.coinExchange = p.coinExchange.get();
    parts.gameSetting = p.gameSetting.get();
    parts.help = p.help.get();
    parts.medalBank = p.medalBank.get();
    p.port = std::make_unique<LiveCabinetPort>(parts);
    CoinMedalConfig coin;
    coin.backup = p.backup;
    coin.errors = p.errors.get();
    coin.flags = SystemFlags::getInstance();
    coin.port = p.port.get();
    Parts* self = &p;
    // Captures Parts and looks the holder up at call time, because the logic holders are only
    // created further down. A current screen without a holder or a common core yields 1; otherwise
    // the round is played and the result is what the engine reports through lineWin(0, 1).
    coin.playBonusRound = [self]() -> std::uint32_t {
        GameLogicHolder* holder = self->logic[currentScreen()].get();
        GameLogicCommon* common = holder ? holder->getCommonCore() : nullptr;
        if (common == nullptr)
            return 1;
        common->reloadBonusRecord(false); // the test menu may have changed the bonus-reel setting
        common->playRound();
        return common->getEngine().lineWin(0, 1);
    };
    // The routine receives the port, the error manager and the backup as raw pointers through
    // coin, so all three are ready before this line. coin has been moved from and must not be used
    // afterwards.
    p.coinMedal = std::make_unique<CoinMedalRoutine>(std::move(coin));
    CoinMedalRoutine::setInstance(p.coinMedal.get());
    p.cabinetLink = std::make_unique<CabinetLink>(p.devices.get(), p.errors.get(), p.system, p.coinMedal.get());
    setModeCabinet(p.cabinetLink.get());

    // What the shared screen objects print and read through.
    ProgramScreenParts screenParts;
    screenParts.backup = p.backup;
    screenParts.errorTexts = p.errorTexts.get();
    screenParts.errors = p.errors.get();
    screenParts.cabinet = p.cabinetLink.get();
    screenParts.devices = p.devices.get();
    screenParts.mouse = &p.input;
    screenParts.system = p.system;
    // Looked up on each call for the same reason as in playBonusRound. The result may be null.
    screenParts.reelEngine = [self]() -> SlotLogic* {
        GameLogicHolder* holder = self->logic[currentScreen()].get();
        GameLogicCommon* common = holder ? holder->getCommonCore() : nullptr;
        return common ? &common->getEngine() : nullptr;
    };
    p.screenServices = std::make_unique<ProgramScreenServices>(std::move(screenParts));
    setScreenServices(p.screenServices.get());
    p.betReception.backup = p.backup;
    p.betReception.routine = p.coinMedal.get();
    p.betReception.coinExchange = p.coinExchange.get();
    p.betReception.gameSetting = p.gameSetting.get();
    p.betReception.help = p.help.get();
    p.betReception.medalBank = p.medalBank.get();
    p.betReception.demo = p.demo.get();
    LiveCabinetPort* port = p.port.get();
    // The lambdas hold a raw port pointer. terminate() clears the global bet reception parts
    // before it resets the port, so nothing reaches them through that global later.
    p.betReception.isOn = [port](std::int32_t input) { return port->isOn(input); };
    p.betReception.isTriggered = [port](std::int32_t input) { return port->isTriggered(input); };
    DeviceRegistry* devices = p.devices.get();
    // The panel is asked for on each call, and a missing panel turns the call into a no-op.
    p.betReception.allLampsOff = [devices] {
        if (PanelManager* panel = devices->getPanel())
            panel->allLampsOff();
    };
    p.betReception.bindGameScreenPointer = [devices] {
        if (PanelManager* panel = devices->getPanel())
            panel->bindGameScreenPointer();
    };
    setBetReceptionParts(&p.betReception);

    // Screens.
    p.modeLink = std::make_unique<BackupModeLink>(*p.backup);
    for (std::uint32_t screen = 0; screen < kScreenCount; ++screen) {
        if (!isScreenEnabled(screen))
            continue;
        setCurrentScreen(screen);
        glb::setCurrentScreen(screen);
        ScreenMediaConfig media;
        media.selectedTitle = p.backup->settingVersion()->getSelectedGame();
        media.soundVolume = p.backup->settingVersion()->getSoundVolume();
        setUpScreenMedia(screen, media);
        // Screen media come first and the managers second; terminate() undoes them the other way
        // round. From here on sceneManager() works for this screen, which the scene loop below
        // relies on without a null check.
        createScreenManagers(screen, p.modeLink.get());
        p.logic[screen] = std::make_unique<GameLogicHolder>(*p.logicContext, p.titles);
        // The holder learns its screen number before build() runs.
        p.logic[screen]->screen = screen;
        p.logic[screen]->build();
        p.debugPages[screen] = std::make_unique<DebugPageHolder>(*p.logicContext, p.titles);
        p.debugPages[screen]->build();
        for (const char* name : kBaseScenes)
            sceneManager()->getOrCreate(name);
        // Comes last for the screen, so the boot mode starts with the logic, the debug pages and
        // the base scenes already there.
        if (GameModeManager* modes = modeManager())
            modes->ensureBootMode();
    }
    setCurrentScreen(0);
    p.layout = compositeLayout(s);
    p.composite = std::make_unique<glb::SpriteHandle>(true, 2);
    return true;
}

// Modes are updated for all screens before the first screen is drawn. The shared steps sit between
// the two loops so that they run once per frame, however many screens are enabled.
void GameApp::updateFrame()
{
    Parts& p = *p_;
    if (p.backup == nullptr)
        return;
    for (std::uint32_t screen = 0; screen < kScreenCount; ++screen)
        if (isScreenEnabled(screen)) {
            setCurrentScreen(screen);
            if (GameModeManager* modes = modeManager())
                modes->update();
        }
    // The shared steps also need a current screen: 0 if it is enabled, otherwise 1. The bonus
    // round callback, for example, picks its logic holder by it.
    setCurrentScreen(isScreenEnabled(0) ? 0 : 1);
    p.handles.afterModes();
    // Must come before the soft buttons and the coin step, which otherwise would work with the
    // previous frame's input.
    p.devices->update();
    if (PanelManager* panel = p.devices->getPanel())
        updateSoftButtonFaces(*panel); // the faces drawn last frame take this frame's touches
    ProcessCoinMedal();
    for (std::uint32_t screen = 0; screen < kScreenCount; ++screen) {
        if (!isScreenEnabled(screen))
            continue;
        setCurrentScreen(screen);
        if (p.logic[screen])
            p.logic[screen]->update();
        if (p.debugPages[screen])
            p.debugPages[screen]->update();
        // Hands back the channels of ended cues; without it the 64 channels run out for good.
        if (glb::SoundPlayer* player = glb::soundPlayerOf(screen))
            player->update();
        GameModeManager* modes = modeManager();
        GameSceneManager* scenes = sceneManager();
        if (modes == nullptr || scenes == nullptr)
            continue;
        // The loading screen's first line: in progress while the modes load, then OK.
        auto* initMessage = objectManager() ? dynamic_cast<ObjectInitMessage*>(objectManager()->find("ObjectInitMessage"))
                                            : nullptr;
        // Until the mode manager is ready, the loading scene is updated and drawn in place of the
        // active modes. That scene is one of kBaseScenes, created in initialize(), so it is there
        // from the first frame.
        if (!modes->isReady()) {
            if (initMessage)
                initMessage->setLineState(0, 1);
            scenes->update("SceneNowLoading");
            scenes->draw("SceneNowLoading");
        } else {
            if (initMessage)
                initMessage->setLineState(0, 3);
            modes->updateActive();
            modes->drawActive();
        }
        // Runs after this screen's drawing, whichever branch drew it. A screen without a mode or
        // scene manager has already left the loop and is not composited.
        if (p.composite)
            compositeScreen(*p.composite, p.layout);
    }
    setCurrentScreen(isScreenEnabled(0) ? 0 : 1);
    p.handles.endOfFrame(); // the fonts' page uploads, before the sound driver and the backup write-back
    if (p.sound)
        p.sound->update();
    p.system->update();
    // On the platform the card-reader service may check the card server once
    // the cabinet's network interface is up.
    if (!p.cardNetworkAnnounced && p.system->usePf() && p.system->getNetworkMonitor() &&
        p.system->getNetworkMonitor()->hasPassedInterfaceCheck()) {
        // On a PC usePf() is false and this is not reached; initialize() has set the same state
        // there directly.
        p.cardReader->setGameState(2);
        p.cardNetworkAnnounced = true;
    }
    setCurrentScreen(0);
}

// Users go before what they point to, and globals are cleared before the objects behind them are
// destroyed. A new manager belongs at the place its raw pointers dictate. The result is true on
// every path.
bool GameApp::terminate()
{
    Parts& p = *p_;
    if (p.backup == nullptr)
        return true;
    p.composite.reset();
    for (std::uint32_t screen = 0; screen < kScreenCount; ++screen) {
        // A screen whose managers were not created is skipped, since the calls below use them
        // without a null check.
        if (!isScreenEnabled(screen) || modeManagerOf(screen) == nullptr)
            continue;
        setCurrentScreen(screen);
        // Modes are released while the scenes still exist, and the scenes while their manager
        // does.
        modeManager()->releaseAll();
        for (const char* name : kBaseScenesReleaseOrder)
            sceneManager()->release(name);
        // The holder is reset only if release() returns true. Otherwise it stays in its slot until
        // Parts is destroyed.
        if (p.debugPages[screen] && p.debugPages[screen]->release())
            p.debugPages[screen].reset();
        if (p.logic[screen] && p.logic[screen]->release())
            p.logic[screen].reset();
        destroyScreenManagers(screen);
        tearDownScreenMedia(screen);
    }
    setCurrentScreen(0);
    setBetReceptionParts(nullptr);
    setScreenServices(nullptr);
    p.screenServices.reset();
    setModeCabinet(nullptr);
    CoinMedalRoutine::setInstance(nullptr);
    // The medal bank was given raw pointers to the card reader and the panel, so it ends before
    // the reader is closed and the devices are destroyed.
    if (p.medalBank) {
        p.medalBank->term();
        p.medalBank.reset();
    }
    if (p.cardReader) {
        p.cardReader->close();
        p.cardReader.reset();
    }
    p.help.reset();
    p.demo.reset();
    p.gameSetting.reset();
    CoinExchangeManager::setInstance(nullptr);
    p.coinExchange.reset();
    // The routine was configured with a pointer to the port, so it goes first.
    p.coinMedal.reset();
    p.port.reset();
    p.cabinetLink.reset();
    destroyGameFactories();
    if (p.devices) {
        // The registry still has the error sink at this point, and the error manager behind it is
        // released only further down.
        p.devices->destroy();
        p.devices.reset();
    }
    // The last frame's changes reach the backup before the error manager goes.
    p.system->update();
    if (p.errors) {
        // The system lets go of the manager first, so it holds no pointer to a destroyed object.
        p.system->setErrorManager(nullptr);
        p.errors->release();
        p.errors.reset();
    }
    p.errorTexts.reset();
    // Has to precede the deletion of the sound driver, whose pointer the voice pools were given.
    p.handles.stop();
    if (p.movies && p.movies->release())
        p.movies = nullptr;
    if (p.sound) {
        // The driver is deleted only when its own terminate() reports true; on false the object
        // and the pointer are kept.
        if (p.sound->terminate()) {
            delete p.sound;
            p.sound = nullptr;
        }
    }
    setGameSoundContext(nullptr);
    zdxExit();
    p.frameRate.release();
    // Marks the layer as torn down. A further terminate(), such as the destructor's, or a late
    // updateFrame() returns at its first test.
    p.backup = nullptr;
    return true;
}

} // namespace app
