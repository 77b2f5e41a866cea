// The coin-exchange service screen: waiting coins into medals through the exchange window and its bonus reel.
#pragma once

#include <cstdint>
#include <memory>

namespace app {

class ControlCountUp;

// Drives "ObjectCoinExchangeFrame" and "ObjectButtomFrame" of the current
// screen; a frame in which either is missing leaves the state as it is.
class CoinExchangeManager {
public:
    // Cues of the window, played by name on the current screen.
    static constexpr const char* kReelCue = "SE_100YEN_BONUS_REEL";
    static constexpr const char* kReelStopCue = "SE_100YEN_BONUS_REEL_STOP";
    static constexpr const char* kCountCue = "SE_100YEN_COUNT";
    static constexpr const char* kCountEndCue = "SE_100YEN_COUNT_END";
    static constexpr std::int32_t kTransferInput = 41, kStartInput = 6;
    static constexpr std::int32_t kTransferLamp = 3; // the I/O board's TRANSFER lamp, blinking while it is offered

    CoinExchangeManager();
    virtual ~CoinExchangeManager();

    void init();
    virtual void update();
    // 0 closed, 1 waiting for the player, 2 running.
    std::uint32_t getState() const { return state_ == 0 ? 0 : state_ == 2 ? 1 : 2; }
    std::uint32_t rawState() const { return state_; }
    void close(bool quiet);

    static CoinExchangeManager* instance();
    static void setInstance(CoinExchangeManager* manager);

private:
    void enter(std::uint32_t state);
    void startCount();
    void updateCreditAfter(std::uint32_t credit, std::uint32_t hundredthsPerCredit);

    std::uint32_t state_ = 0;
    std::uint32_t frames_ = 0;
    std::unique_ptr<ControlCountUp> countUp_;
    std::uint32_t creditAfter_ = 0;
    std::uint32_t creditAfterCredits_ = 0;
    std::uint32_t medalsTotal_ = 0;
    std::uint32_t medalsPending_ = 0;
    std::uint8_t bonusOn_ = 0;
    std::uint32_t bonusLine_ = 1;    // the drawn round's line-0 win (1, 2 or 3)
    std::uint32_t lastSetting_ = ~0u; // the bonus-reel setting seen in the previous frame
    std::uint8_t holding_ = 0;       // the bottom frame's displays 0 and 1 are held
};

} // namespace app
