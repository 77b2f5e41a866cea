// Nocturne's Shotgun intro: the movie held on its opening picture while the three targets' values show, then played.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
class MovieHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ObjNumberMicaHandle;

// The calls come in the order prepare(), setTable() for each table, startMovie(), then stop() once
// isMovieFinished() says so. update() carries the hold and the fade in between, so it has to run
// on every frame.
class ObjectNCT_BonusShotgunIntro : public GameObject {
    APP_GAME_CLASS(ObjectNCT_BonusShotgunIntro)
public:
    static constexpr std::int32_t kTables = 3;

    ObjectNCT_BonusShotgunIntro();
    ~ObjectNCT_BonusShotgunIntro() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void prepare();
    void setTable(std::int32_t table, std::uint32_t value, bool extraCard);
    void startMovie();
    bool isMovieFinished() const;
    // isReady() does not wait for the movie, so this has to be asked separately.
    bool isMovieOpen() const;
    void stop();

    ObjNumberMicaHandle* number(std::int32_t table) const;
    glb::MicaHandle* card(std::int32_t table) const;
    // Updates left in the fade: 10 right after prepare(), 0 when it is over.
    std::int32_t fadeCounter() const { return fade_; }
    std::uint8_t lastFadeAlpha() const { return fadeAlpha_; }

private:
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kTables];
    std::unique_ptr<glb::MicaHandle> cards_[kTables];
    std::unique_ptr<glb::SpriteHandle> cover_;
    std::unique_ptr<glb::MovieHandle> movie_;
    // Set by prepare() and cleared by the pause itself, by startMovie() or by stop().
    bool pausePending_ = false;
    std::int32_t fade_ = 0;
    // Updates since prepare(), counted only while pausePending_ is set.
    std::int32_t frames_ = 0;
    std::uint8_t fadeAlpha_ = 0;
};

} // namespace app
