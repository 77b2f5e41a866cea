// The scene unit's post-effect pass: its post-effect scene over the unit's target, drawn after the unit's scenes.
#pragma once

#include <cstdint>

#include "zircon/scene/SceneUnit.h"
#include "zircon/util/ManipulatorInterface.h"

namespace zircon::cjasper {
class PostEffectScene;
}
namespace jasper::scene::element {
class Material;
class Mesh;
} // namespace jasper::scene::element

namespace zircon::util {

class PostEffectManipulator : public ManipulatorInterface {
public:
    static constexpr std::int32_t kPriorityOffset = 254;
    explicit PostEffectManipulator(const scene::SceneUnit::InitParam& param) : _param(param) {}
    void setEnabled(bool on) override;
    ~PostEffectManipulator() override;
    void setUp(scene::SceneUnit& unit) override;
    void initialize(scene::SceneUnit& unit) override;
    void update(scene::SceneUnit&) override {}
    void setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);

    cjasper::PostEffectScene* getScene() const { return _scene; }
    std::uint32_t getValue() const { return _words[0]; }

    // Called by the post-effect, 2D vertex and 2D pixel formats whenever they set their parameters
    // (from set-up to destruction); empty here, a derived pass may add its own values there.
    virtual void onEffectParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                    void*)
    {
    }
    virtual void onVS2DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                  void*)
    {
    }
    virtual void onPS2DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                  void*)
    {
    }

private:
    scene::SceneUnit::InitParam _param;
    cjasper::PostEffectScene* _scene = nullptr;
    bool _registered = false;
    bool _delegatesAdded = false;
    std::uint32_t _words[4] = {0, 0, 0, 0};
};

} // namespace zircon::util
