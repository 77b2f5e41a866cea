// Coin exchange: state and close; the window's steps come with the exchange window object.
#include "cabinet/CoinExchangeManager.h"

namespace app {

namespace {
CoinExchangeManager* gInstance = nullptr;
}

CoinExchangeManager* CoinExchangeManager::instance() { return gInstance; }
void CoinExchangeManager::setInstance(CoinExchangeManager* manager) { gInstance = manager; }

void CoinExchangeManager::init()
{
    state_ = 0;
    frames_ = 0;
}

// The window's state machine needs "ObjectCoinExchangeFrame" and
// "ObjectButtomFrame"; until those screens exist every frame is one in which
// they are missing, which leaves the state as it is and the coins waiting.
void CoinExchangeManager::update() {}

void CoinExchangeManager::close(bool /*quiet*/)
{
    state_ = 0;
    frames_ = 0;
}

} // namespace app
