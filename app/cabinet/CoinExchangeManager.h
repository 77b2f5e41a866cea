// The coin-exchange service screen: waiting coins into medals through the exchange window and its bonus reel.
#pragma once

#include <cstdint>

namespace app {

// Drives "ObjectCoinExchangeFrame" and "ObjectButtomFrame" of the current
// screen; a frame in which either is missing leaves the state as it is.
class CoinExchangeManager {
public:
    CoinExchangeManager() = default;
    virtual ~CoinExchangeManager() = default;

    void init();
    virtual void update();
    // 0 closed, 1 waiting for the player, 2 running.
    std::uint32_t getState() const { return state_ == 0 ? 0 : state_ == 2 ? 1 : 2; }
    std::uint32_t rawState() const { return state_; }
    void close(bool quiet);

    static CoinExchangeManager* instance();
    static void setInstance(CoinExchangeManager* manager);

private:
    std::uint32_t state_ = 0;
    std::uint32_t frames_ = 0;
};

} // namespace app
