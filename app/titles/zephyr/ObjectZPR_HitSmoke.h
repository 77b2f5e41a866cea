// Additive smoke over one reel, played when a mini-slot hits its progressive.
#pragma once

#include "zephyr/ObjectZPR_BackSmoke.h"

namespace app {

class ObjectZPR_HitSmoke final : public ZephyrSmoke {
    APP_GAME_CLASS(ObjectZPR_HitSmoke)
public:
    ObjectZPR_HitSmoke();
};

} // namespace app
