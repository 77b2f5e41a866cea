// Test fixture of the game framework: the factories and one screen's tables built over every class table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basalt/Platform.h"
#include "framework/Factory.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/ModeBackupLink.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"

namespace fwtest {

// Blocks 0 and 1 as the mode manager sees them.
class FakeBackup final : public app::ModeBackupLink {
public:
    std::uint32_t title = 0;
    std::uint32_t resumeId = 0;
    int writes = 0;
    std::uint32_t selectedTitle() const override { return title; }
    std::uint32_t resumeModeId() const override { return resumeId; }
    void setResumeModeId(std::uint32_t id) override
    {
        resumeId = id;
        ++writes;
    }
};

// Engine reports raised during a test.
inline std::vector<std::string>& reports()
{
    static std::vector<std::string> list;
    return list;
}

inline int captureReport(unsigned, const char* message)
{
    reports().emplace_back(message);
    return 0;
}

class Framework : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports().clear();
        _savedHook = ore::Platform::setReportHook(captureReport);
        // The titles' class tables are not called from here: their link
        // options keep them, as they do in the program.
        ASSERT_TRUE(app::createGameFactories());
        app::SystemFlags::create()->init();
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, &backup));
    }

    void TearDown() override
    {
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::SystemFlags::destroy();
        app::setScreenEnabled(0, false);
        ore::Platform::setReportHook(_savedHook);
    }

    FakeBackup backup;

private:
    ore::ReportHook _savedHook = nullptr;
};

// A mode that writes what happens to it into a shared log, under any name.
struct ModeLog {
    std::vector<std::string> lines;
    bool readyAnswer = true;
    void add(const std::string& line) { lines.push_back(line); }
    std::vector<std::string> take()
    {
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
};

inline ModeLog& modeLog()
{
    static ModeLog log;
    return log;
}

class RecordingMode final : public app::GameMode {
public:
    explicit RecordingMode(std::string name) : _name(std::move(name)) {}
    ~RecordingMode() override { modeLog().add(_name + ".delete"); }
    const char* getName() const override { return _name.c_str(); }
    bool isName(std::string_view name) const override { return name == _name; }
    void onChildPush(std::string_view name) override { modeLog().add(_name + ".push(" + std::string(name) + ")"); }
    void onChildPop(std::string_view name) override { modeLog().add(_name + ".pop(" + std::string(name) + ")"); }
    void update() override { modeLog().add(_name + ".update"); }
    void draw() override { modeLog().add(_name + ".draw"); }
    bool isReady() override { return modeLog().readyAnswer; }
    void onStart() override { modeLog().add(_name + ".start"); }
    bool load() override
    {
        modeLog().add(_name + ".load");
        return true;
    }
    bool unload() override
    {
        modeLog().add(_name + ".unload");
        return true;
    }

private:
    std::string _name;
};

// Replaces a registered mode's constructor by one that makes a RecordingMode.
class RecordingConstructor final : public app::ModeFactoryMap::BaseConstructor {
public:
    explicit RecordingConstructor(std::string name) : _name(std::move(name)) {}
    app::GameMode* create() const override { return new RecordingMode(_name); }

private:
    std::string _name;
};

// Engine objects an object's load makes, with the data set the objects read,
// are not part of the mode tests: these objects only note their load and
// release, under any name, and are ready at once.
inline std::vector<std::string>& objectLog()
{
    static std::vector<std::string> log;
    return log;
}

class RecordingObject final : public app::GameObject {
public:
    explicit RecordingObject(std::string name) : _name(std::move(name)) {}
    const char* getName() const override { return _name.c_str(); }
    bool isName(std::string_view name) const override { return name == _name; }
    bool load() override
    {
        objectLog().push_back("load " + _name);
        return true;
    }
    bool release() override
    {
        objectLog().push_back("release " + _name);
        return true;
    }

private:
    std::string _name;
};

class RecordingObjectConstructor final : public app::ObjectFactoryMap::BaseConstructor {
public:
    explicit RecordingObjectConstructor(std::string name) : _name(std::move(name)) {}
    app::GameObject* create() const override { return new RecordingObject(_name); }

private:
    std::string _name;
};

// The objects of the shared scenes, the titles' last-game objects included.
inline const std::vector<std::string>& sharedSceneObjects()
{
    static const std::vector<std::string> names = {
        "ObjectBigWin",          "ObjectMedalBank",        "ObjectButtomFrame",        "ObjectGameFrame",
        "ObjectCoinExchangeFrame", "ObjectAttendantPayMessage", "ObjectDemoModeMenu",   "ObjectServiceMenu",
        "ObjectTouchEffect",     "ObjectErrorMessage",     "ObjectInitMessage",        "ObjectSystemMenu",
        "ObjectUpSystemMenu",    "ObjectWarning",          "ObjectMicaViewer",         "ObjectTest",
        "ObjectTest2D",          "ObjectMovie",            "ObjectNCT_LastGameSymbol", "ObjectMSC_LastGameSymbol",
        "ObjectRGN_LastGameCard", "ObjectDCP_LastGameCard", "ObjectZPR_LastGameSymbol"};
    return names;
}

// Puts recording objects in place of the shared scenes' objects while it lives
// (the factories must exist; they are rebuilt for every test).
class RecordingSharedObjects {
public:
    RecordingSharedObjects()
    {
        for (const std::string& name : sharedSceneObjects()) {
            _constructors.push_back(std::make_unique<RecordingObjectConstructor>(name));
            app::ObjectFactoryMap::getInstance()->add(name, _constructors.back().get());
        }
        objectLog().clear();
    }

private:
    std::vector<std::unique_ptr<RecordingObjectConstructor>> _constructors;
};

} // namespace fwtest
