// A test cabinet over a real backup manager and error manager, and a host whose drawing is recorded.
#pragma once

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/ErrorBackupView.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ErrorManager.h"
#include "testing/Scratch.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Draw.h"
#include "testmenu/OPM_Host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

class TestCabinet : public app::OPM_Cabinet {
public:
    explicit TestCabinet(const std::string& name)
        : dir_(ms_test::scratchFolder() / "testmenu" / name)
    {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        app::BackupConfig config;
        config.saveFilePath = dir_.string() + "/";
        config.gameId = "MSLT0001";
        backup_ = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup_->initialize();
        backup_->setDefaultAll();
        errors_.init(app::makeErrorBackupView(*backup_), nullptr);
    }
    ~TestCabinet() override
    {
        errors_.release();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    app::BackupUserAppli* backup() override { return backup_.get(); }
    app::ErrorManager* errors() override { return &errors_; }
    void setGuidePattern(std::uint32_t pattern) override { guidePattern = pattern; }
    void resetSelectorInhibit() override {}
    void clearPulseErrorCounts() override { ++pulseClears; }
    // As the coin routine clears: the title's meter and last-game blocks, credit, coins, time.
    void clearTitleMeters() override
    {
        const std::uint32_t t = selectedTitle();
        backup_->getBlock(app::titleBlockIndex(t, app::TitleBlockMeter))->clear();
        backup_->getBlock(app::titleBlockIndex(t, app::TitleBlockLastGame))->clear();
        backup_->common()->setCredits(0);
        backup_->common()->setExchangeCoinCount(0);
        backup_->sysMeter()->set64(app::sysmeter_offset::LastMeterClear, std::uint64_t(now()));
    }
    void clearSettings() override { ++settingClears; }
    std::int64_t now() override { return kNow; }
    bool isDebugTestMode() override { return debug; }
    bool isOperationMode() override { return operationMode; }

    std::uint8_t* meter(std::uint32_t title)
    {
        return backup_->getBlock(app::titleBlockIndex(title, app::TitleBlockMeter))->data();
    }
    static void put64(std::uint8_t* at, std::uint64_t v) { std::memcpy(at, &v, 8); }

    static constexpr std::int64_t kNow = 1700000000;
    std::uint32_t guidePattern = 0;
    int pulseClears = 0, settingClears = 0;
    bool debug = false;
    bool operationMode = true;

private:
    std::filesystem::path dir_;
    std::unique_ptr<app::BackupUserAppli> backup_;
    app::ErrorManager errors_;
};

// The host with the recording target; buttons as the system-menu mode delivers them (one tick each).
struct HostFixture {
    static constexpr std::uint32_t kDecide = 0x20, kNext = 0x10, kPrevious = 0x08;
    TestCabinet& cabinet;
    app::OPM_DrawTargetRecording screen;
    app::OPM_Host host{cabinet, &screen, nullptr};

    explicit HostFixture(TestCabinet& c) : cabinet(c) { host.tick(0); }
    void press(std::uint32_t bits, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            host.tick(bits);
            host.tick(0);
        }
    }
    void settle(int ticks = 3)
    {
        for (int i = 0; i < ticks; ++i)
            host.tick(0);
    }
    // The texts drawn on screen row r (18 pixels a row), by x.
    std::vector<app::OPM_DrawTargetRecording::Text> row(int r)
    {
        screen.clear();
        host.render({});
        return screen.row(18 * r);
    }
    // The text drawn at column c (10 pixels a column from x = 128) of row r; empty when none.
    std::wstring at(int r, int c)
    {
        for (const auto& t : row(r))
            if (t.x == 128 + 10 * c)
                return t.text;
        return L"";
    }
};
