// The sound wrapper's engine: the sound engine and renderer it runs, the work step and the notification table.
#pragma once

#include "basalt/Platform.h"

#include "xact/Xact.h"

#include <cstdint>

class CXaCallback : public ore::Platform {
public:
    virtual ~CXaCallback() = default;
    void signal(); // sets the flag byte under the global lock

    std::int32_t id = -1;
    std::uint8_t* flag = nullptr;
    XactNotificationDescription description;
};

class CXaEngine : public ore::Platform {
public:
    static constexpr std::uint32_t kNotificationSlots = 1024;

    CXaEngine() = default;
    virtual ~CXaEngine();
    CXaEngine(const CXaEngine&) = delete;
    CXaEngine& operator=(const CXaEngine&) = delete;

    bool init();
    bool doWork();
    void shutdown();
    void release();

    std::int32_t registerNotification(const XactNotificationDescription* description);
    bool isNotified(std::int32_t id) const;
    bool unregisterNotification(std::int32_t& id);
    std::uint32_t liveNotifications() const { return liveCount_; }

    static void onNotification(const XactNotification* notification);
    static CXaEngine* getInstance();

    IXACT3Engine* xact() const { return xact_; }
    bool initialized() const { return initialized_; }
    bool workerRunning() const { return running_; }

private:
    static std::uint32_t workerMain(void* self);
    CXaCallback* find(std::int32_t id) const;

    IXACT3Engine* xact_ = nullptr;
    IXAudio2* xaudio2_ = nullptr;
    bool initialized_ = false;
    void* settings_ = nullptr;
    std::uint32_t settingsSize_ = 0;
    CXaCallback** entries_ = nullptr;
    CXaCallback* store_ = nullptr; // slot i's entry when it holds one: made with the table, so a cue allocates none
    std::uint8_t* flags_ = nullptr;
    std::uint32_t liveCount_ = 0;
    std::int32_t nextId_ = 0;
    void* worker_ = nullptr; // thread handle
    volatile bool running_ = false;
    volatile bool alive_ = false;
    std::uint32_t lastGlitches_ = 0;
    bool comStarted_ = false;
};
