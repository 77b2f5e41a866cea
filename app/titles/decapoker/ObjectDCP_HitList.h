// The hit list: the classes the ten hands made, in the order first made, each with its count of hands.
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

class MultiFrameMicaHandle;

class BaseObj_HitList {
public:
    static constexpr std::uint32_t kMaxClasses = 14, kSlots = 10, kEffects = 4;
    struct Row {
        const char* set;
        std::uint32_t classes;
        const char* countScene;
        std::int32_t slotCasts[kSlots];
    };

    BaseObj_HitList();
    virtual ~BaseObj_HitList();
    bool load();
    bool release();
    bool isReady() const;
    void onStart();
    void update();
    void draw(glb::SceneHandle* scene);

    void addHit(std::uint32_t cls);
    void addHitStatic(std::uint32_t cls);
    void clearHits();
    void resetCounts();
    void setListVisible(bool on);

    std::uint32_t listed() const { return listed_; }
    // The class of listed slot k (0 when the slot is empty) and a class's count.
    std::uint32_t slotClass(std::uint32_t k) const { return k < listed_ ? order_[k] + 1 : 0; }
    std::uint32_t count(std::uint32_t cls) const { return cls >= 1 && cls <= row_.classes ? counts_[cls - 1] : 0; }
    const glb::MicaHandle* countEffect(std::uint32_t cls, std::uint32_t k) const;

protected:
    explicit BaseObj_HitList(const Row& row);

private:
    // First hit: appended to the order; false when the class is not listed and cannot be.
    bool list(std::uint32_t row);

    const Row& row_;
    std::unique_ptr<glb::MicaHandle> rows_[kMaxClasses];
    std::unique_ptr<MultiFrameMicaHandle> numbers_[kMaxClasses][2]; // old count, new count
    std::unique_ptr<glb::MicaHandle> effects_[kMaxClasses][kEffects];
    std::unique_ptr<glb::MicaHandle> places_;
    MicaAnimeControl controls_[kMaxClasses];
    std::uint32_t counts_[kMaxClasses] = {};
    std::uint32_t order_[kSlots] = {};
    std::uint32_t listed_ = 0;
};

class BaseObj_HitListBP : public BaseObj_HitList {
public:
    BaseObj_HitListBP();
};

class DecaHitListObject : public DecaBodyObject<BaseObj_HitList> {
public:
    BaseObj_HitList& list() { return body(); }

protected:
    using DecaBodyObject::DecaBodyObject;
};

class ObjectDCP_HitList final : public DecaHitListObject {
    APP_GAME_CLASS(ObjectDCP_HitList)
public:
    ObjectDCP_HitList();
};
class ObjectDCP_HitListBP final : public DecaHitListObject {
    APP_GAME_CLASS(ObjectDCP_HitListBP)
public:
    ObjectDCP_HitListBP();
};
class ObjectDCP_HighLayerHitList final : public DecaHitListObject {
    APP_GAME_CLASS(ObjectDCP_HighLayerHitList)
public:
    ObjectDCP_HighLayerHitList();
};
class ObjectDCP_HighLayerHitListBP final : public DecaHitListObject {
    APP_GAME_CLASS(ObjectDCP_HighLayerHitListBP)
public:
    ObjectDCP_HighLayerHitListBP();
};

} // namespace app
