// The win banners: a banner naming each winning hand's class with its win, and the dealt class of hand 1.
#pragma once

#include <cstdint>
#include <memory>

#include "decapoker/DecaBodyObject.h"
#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MicaAnimeControl.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

// One schedule's banners. Hands 0..9 (0 is hand 1); classes 1..classes(), 0 no win.
class BaseObj_HitEffect {
public:
    static constexpr std::uint32_t kHands = 10, kMaxClasses = 14;
    // What differs between the two schedules' banners.
    struct Row {
        const char* set;
        std::uint32_t classes;
        std::uint32_t groupEnds[4]; // the last class of each banner file group
        std::uint32_t wideFrom;     // the first class whose number sits at cast 25
        std::uint32_t schedule;     // the pay table the numbers read
    };

    BaseObj_HitEffect();
    virtual ~BaseObj_HitEffect();
    virtual bool load();
    virtual bool release();
    bool isReady() const;
    void onStart();
    void update();
    void draw(glb::SceneHandle* scene);

    void setBetPerHand(std::uint32_t n) { bet_ = n; }
    void showDealtClass(std::uint32_t cls);
    void hideDealtClass();
    void showHandClass(std::uint32_t hand, std::uint32_t cls);
    void showHandClassStatic(std::uint32_t hand, std::uint32_t cls);
    void clearHandClass(std::uint32_t hand);
    void clearHandClassNow(std::uint32_t hand);
    void setHandVisible(bool on, std::uint32_t hand);
    void setAllVisible(bool on);
    std::int32_t classIndex(std::uint32_t cls) const;

    std::uint32_t shownClass(std::uint32_t hand) const { return hand < kHands ? shown_[hand] : 0; }
    const ObjNumberMicaHandle* winNumber(std::uint32_t hand) const;
    const glb::MicaHandle* shownBanner(std::uint32_t hand) const { return banner(hand, shownClass(hand)); }
    // The banner file of a class: "yaku_GG_CC" (small: "small_yaku_GG_CC").
    static void bannerName(const Row& row, std::uint32_t cls, bool small, char* out, std::size_t size);
    static std::int32_t numberCast(const Row& row, std::uint32_t cls) { return cls >= row.wideFrom ? 25 : 3; }

protected:
    explicit BaseObj_HitEffect(const Row& row);

private:
    glb::MicaHandle* banner(std::uint32_t hand, std::uint32_t cls) const;
    void placement(std::uint32_t hand, float out[12]) const;
    void placeNumber(std::uint32_t hand);
    void showNumber(std::uint32_t hand, std::uint32_t cls);

    const Row& row_;
    std::unique_ptr<glb::MicaHandle> dealt_;
    std::unique_ptr<glb::MicaHandle> large_[kMaxClasses];
    std::unique_ptr<glb::MicaHandle> small_[(kHands - 1) * kMaxClasses];
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kHands];
    MicaAnimeControl controls_[kHands];
    std::uint32_t shown_[kHands] = {};
    std::uint32_t bet_ = 1;
};

// 4 OF A KIND SPECIAL: classes 1..12 from "po_yaku_02".
class BaseObj_HitEffectBP : public BaseObj_HitEffect {
public:
    BaseObj_HitEffectBP();
};

// The game objects own one body each and forward to it: the table's and the high layer's, per schedule.
class DecaHitEffectObject : public DecaBodyObject<BaseObj_HitEffect> {
public:
    BaseObj_HitEffect& banners() { return body(); }

protected:
    using DecaBodyObject::DecaBodyObject;
};

class ObjectDCP_HitEffect final : public DecaHitEffectObject {
    APP_GAME_CLASS(ObjectDCP_HitEffect)
public:
    ObjectDCP_HitEffect();
};
class ObjectDCP_HitEffectBP final : public DecaHitEffectObject {
    APP_GAME_CLASS(ObjectDCP_HitEffectBP)
public:
    ObjectDCP_HitEffectBP();
};
class ObjectDCP_HighLayerHitEffect final : public DecaHitEffectObject {
    APP_GAME_CLASS(ObjectDCP_HighLayerHitEffect)
public:
    ObjectDCP_HighLayerHitEffect();
};
class ObjectDCP_HighLayerHitEffectBP final : public DecaHitEffectObject {
    APP_GAME_CLASS(ObjectDCP_HighLayerHitEffectBP)
public:
    ObjectDCP_HighLayerHitEffectBP();
};

} // namespace app
