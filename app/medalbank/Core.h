// The game's client core of the medal-bank link: set-up handshake and per-frame publish.
#pragma once

#include "com/RefBase.h"
#include "com/Singleton.h"

#include <cstdint>

namespace mb::com {

namespace shm {
class Usr;
}

class Core : public SingletonOf<Core> {
public:
    enum LinkState : uint32_t { Idle = 0, SettingUp = 1, Running = 2, Finalized = 3 };

    // words[0]: server IPv4 address (host byte order); words[1]: offline word.
    void initialize(const uint32_t words[2]);
    void finalize();
    void execute();

    LinkState linkState() const { return m_state; }
    uint32_t setupStep() const { return m_step; }
    int initializeCount() const { return m_count; }
    shm::Usr& usr() { return *m_usr; }

private:
    friend class SingletonOf<Core>;
    Core();
    ~Core() override;

    void setupStep();
    void beat();

    RefPtr<shm::Usr> m_usr;
    LinkState m_state = Idle;
    uint32_t m_step = 0;
    uint32_t m_words[2] = {0, 0};
    int m_count = 0;
};

}  // namespace mb::com
