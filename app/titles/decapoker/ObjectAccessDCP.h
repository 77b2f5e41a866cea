// Deca poker's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

class GameObject;
class ObjectDCP_Background;
class ObjectDCP_BetBox;
class ObjectDCP_Card;
class ObjectDCP_Logo;
class ObjectDCP_PlayerHandBetBox;
class ObjectDCP_SelectSubGame;

// ORDER DIRECTORY: the entries in their look-up order. The title's objects still standing in for
// their classes (cards, win banners, hit lists, pay tables, double-up panel) have no entry yet.
class ObjectAccessDCP : public ObjectAccessCabinet {
public:
    void findObjects();

    ObjectDCP_Background* background() const { return background_; }
    ObjectDCP_BetBox* betBox() const { return betBox_; }
    ObjectDCP_PlayerHandBetBox* playerHandBetBox() const { return playerHandBetBox_; }
    ObjectDCP_Card* card() const { return card_; }
    ObjectDCP_SelectSubGame* selectSubGame() const { return selectSubGame_; }
    ObjectDCP_Logo* logo() const { return logo_; }

private:
    ObjectDCP_Background* background_ = nullptr;
    ObjectDCP_BetBox* betBox_ = nullptr;
    ObjectDCP_PlayerHandBetBox* playerHandBetBox_ = nullptr;
    ObjectDCP_Card* card_ = nullptr;
    ObjectDCP_SelectSubGame* selectSubGame_ = nullptr;
    ObjectDCP_Logo* logo_ = nullptr;
};

} // namespace app
