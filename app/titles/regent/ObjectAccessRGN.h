// Regent's object directory: typed pointers to the live objects of the title's scenes, filled by class name.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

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
class ObjectAccessRGN : public ObjectAccessCabinet {
public:
    // Every entry from the current screen's objects; an object not live there, or of another class, stays null.
    void fill();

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
