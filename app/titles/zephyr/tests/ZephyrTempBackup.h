// A backup in a temporary folder for the tests that need block 0 and the title's blocks live.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "cabinet/SystemContext.h"

namespace zephyr_test {

struct TempBackup {
    // The folder is named after the test and the process, so parallel runs keep apart.
    explicit TempBackup(const char* prefix)
        : dir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid())))
    {
    }
    ~TempBackup() { close(); }

    bool open()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app::SystemConfig config;
        config.saveFilePath = (dir / "save").string() + "/";
        config.gameId = "MSLT0001";
        config.projectName = "MARLOW";
        config.date = "2024/01/02";
        config.durableWrites = false;
        context = std::make_unique<app::SystemContext>(config);
        return context->initialize();
    }
    void close()
    {
        if (context)
            context->terminate();
        context.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<app::SystemContext> context;
};

} // namespace zephyr_test
