// One screen's post-effect set-up: the switches, the effect flag word and the post-effect scene between two render targets.
#pragma once

#include <cstdint>

namespace zircon::cjasper {
class PostEffectScene;
}

namespace glb {

class PostEffectManager {
public:
    // Seven switches (a spare byte after them) and the scene priority.
    struct Config {
        std::uint8_t glareA = 0;
        std::uint8_t glareB = 0;
        std::uint8_t depthOfField = 0;
        std::uint8_t colorFilter[4] = {}; // the last one selects filter mode 2
        std::uint8_t spare = 0;
        std::uint32_t priority = 0;
    };
    // Bits of the effect flag word; scene handles that follow the screen add
    // the word to their mask.
    static constexpr std::uint32_t kFlagScene = 1u << 0; // handed to the scene
    static constexpr std::uint32_t kFlagDepthOfField = 1u << 1;

    explicit PostEffectManager(std::uint32_t screen = 0);
    ~PostEffectManager();
    PostEffectManager(const PostEffectManager&) = delete;
    PostEffectManager& operator=(const PostEffectManager&) = delete;

    bool initialize(const Config& config);
    // With any switch on, a post-effect scene from render target source to
    // render target destination of the current screen, registered at the
    // priority; with every switch off nothing is made. A scene made before
    // is released first.
    void create(std::uint32_t source, std::uint32_t destination);
    // Passed to the scene when there is one.
    void setGlareResolution(std::uint32_t resolution);
    // Takes the scene out of the scene list and gives it up.
    bool release();

    zircon::cjasper::PostEffectScene* getScene() const { return _scene; }
    std::uint32_t getScreen() const { return _screen; }
    std::uint32_t getFlags() const { return _flags; }
    std::uint32_t getPriority() const { return _priority; }
    bool anySwitchOn() const;

private:
    std::uint32_t _screen;
    zircon::cjasper::PostEffectScene* _scene = nullptr;
    std::uint32_t _flags = 0;
    std::uint8_t _glareA = 0;
    std::uint8_t _glareB = 0;
    std::uint8_t _depthOfField = 0;
    std::uint8_t _colorFilter[4] = {};
    std::uint32_t _priority = 0;
};

} // namespace glb
