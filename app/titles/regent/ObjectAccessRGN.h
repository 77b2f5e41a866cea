// Regent's object directory: typed pointers to the live objects of the title's scenes, filled by class name.
#pragma once

namespace app {

class ObjectWarning;
class ObjectButtomFrame;
class ObjectSettingFrame;
class ObjectGameFrame;
class ObjectAdvertise;
class ObjectUpAdvertise;
class ObjectBigWin;
class ObjectRGN_Background;
class ObjectRGN_CharaFrame;
class ObjectRGN_CpuCard;
class ObjectRGN_Card;
class ObjectRGN_PlayInfo;
class ObjectRGN_PlayMessage;
class ObjectRGN_UpBackground;
class ObjectRGN_PayTable;
class ObjectRGN_Ranking;
class ObjectRGN_Logo;

// ORDER DIRECTORY: the entries' order is the order of the look-ups.
class ObjectAccessRGN {
public:
    ObjectAccessRGN() = default;
    virtual ~ObjectAccessRGN() = default;
    // Every entry from the current screen's objects; an object not live there, or of another class, stays null.
    void fill();

    ObjectWarning* warning() const { return warning_; }
    ObjectButtomFrame* buttomFrame() const { return buttomFrame_; }
    ObjectSettingFrame* settingFrame() const { return settingFrame_; }
    ObjectGameFrame* gameFrame() const { return gameFrame_; }
    ObjectAdvertise* advertise() const { return advertise_; }
    ObjectUpAdvertise* upAdvertise() const { return upAdvertise_; }
    ObjectBigWin* bigWin() const { return bigWin_; }
    ObjectRGN_Background* background() const { return background_; }
    ObjectRGN_CharaFrame* charaFrame() const { return charaFrame_; }
    ObjectRGN_CpuCard* cpuCard() const { return cpuCard_; }
    ObjectRGN_Card* card() const { return card_; }
    ObjectRGN_PlayInfo* playInfo() const { return playInfo_; }
    ObjectRGN_PlayMessage* playMessage() const { return playMessage_; }
    ObjectRGN_UpBackground* upBackground() const { return upBackground_; }
    ObjectRGN_PayTable* payTable() const { return payTable_; }
    ObjectRGN_Ranking* ranking() const { return ranking_; }
    ObjectRGN_Logo* logo() const { return logo_; }

private:
    ObjectWarning* warning_ = nullptr;
    ObjectButtomFrame* buttomFrame_ = nullptr;
    ObjectSettingFrame* settingFrame_ = nullptr;
    ObjectGameFrame* gameFrame_ = nullptr;
    ObjectAdvertise* advertise_ = nullptr;
    ObjectUpAdvertise* upAdvertise_ = nullptr;
    ObjectBigWin* bigWin_ = nullptr;
    ObjectRGN_Background* background_ = nullptr;
    ObjectRGN_CharaFrame* charaFrame_ = nullptr;
    ObjectRGN_CpuCard* cpuCard_ = nullptr;
    ObjectRGN_Card* card_ = nullptr;
    ObjectRGN_PlayInfo* playInfo_ = nullptr;
    ObjectRGN_PlayMessage* playMessage_ = nullptr;
    ObjectRGN_UpBackground* upBackground_ = nullptr;
    ObjectRGN_PayTable* payTable_ = nullptr;
    ObjectRGN_Ranking* ranking_ = nullptr;
    ObjectRGN_Logo* logo_ = nullptr;
};

} // namespace app
