// A playing 2D animation owned by game code: loads its set, creates the player once all three files are in, forwards control.
#pragma once

#include <cstdint>

#include "basalt/Color32.h"

namespace glb {

class MicaModelHandle;
class MicaPlayer;
class MicaSceneHandle;
class MicaTexCropHandle;
class SceneHandle;

// Receives every track and cast that game code asks of a handle with a player, and whether the loaded set
// holds it (a request for one it lacks is otherwise ignored): the seam a data set check records through.
class MicaRequestLog {
public:
    virtual ~MicaRequestLog() = default;
    // what: "track" (family -1) or "cast"; index the track or cast number.
    virtual void request(const char* sceneFile, const char* what, std::int32_t family, std::int32_t index,
                         bool found) = 0;
};
// None by default; the log must outlive its installation.
void setMicaRequestLog(MicaRequestLog* log);
MicaRequestLog* micaRequestLog();

class MicaHandle {
public:
    MicaHandle() = default;
    virtual ~MicaHandle();
    MicaHandle(const MicaHandle&) = delete;
    MicaHandle& operator=(const MicaHandle&) = delete;

    // Starts the three loads; true only when the player exists at once.
    bool load(const char* sceneFile, const char* texCropFile, const char* modelFile, bool separateSamplers);
    bool isReady();
    // Called when a load arrives; false until all three are in. A player
    // that cannot be bound is reported and the handle stays not ready.
    bool createPlayer();

    virtual void update();
    virtual void draw(SceneHandle* scene);
    virtual bool canCreate() { return true; }
    virtual void onCreated() {}

    void setVisible(bool on);
    bool isVisible() const;
    void setAnime(std::int32_t index);
    std::int32_t getAnime() const;
    void setFrame(float frame);
    float getFrame() const;
    float getFrameCount() const;
    void setSpeed(float speed);
    void setLoop(bool on);
    void setLoopCount(std::uint32_t count);
    bool isEnd() const;
    void play();
    void pause();
    void resume();
    void stop();

    void setCastPattern(std::int32_t family, std::int32_t cast, std::int32_t pattern);
    void setCastText(std::int32_t family, std::int32_t cast, const char* text);
    void getCastColor(ore::Color32& out, std::int32_t family, std::int32_t cast) const;
    void getCastMatrix(float out[12], std::int32_t family, std::int32_t cast) const;

    void setStencilEnable(bool on);
    void setStencilFunc(std::uint32_t func);
    void setStencilFailOp(std::uint32_t op);
    void setStencilZFailOp(std::uint32_t op);
    void setStencilPassOp(std::uint32_t op);
    void setStencilRef(std::uint32_t ref);
    void setStencilMask(std::uint32_t mask);

    void resetMatrix();
    void translate(float x, float y);
    void rotate(float radians);
    void scale(float x, float y);
    void setMatrix(const float m[12]);
    void setColor(ore::Color32 colour);

    MicaPlayer* getPlayer() const { return _player; }
    bool hasBindFailed() const { return _bindFailed; }

protected:
    // Tells the installed request log of a track (family -1) or cast request.
    void logRequest(const char* what, std::int32_t family, std::int32_t index) const;

private:
    MicaPlayer* _player = nullptr;
    MicaSceneHandle* _scene = nullptr;
    MicaTexCropHandle* _texCrop = nullptr;
    MicaModelHandle* _model = nullptr;
    bool _ready = false;
    bool _separateSamplers = false;
    bool _bindFailed = false;
};

} // namespace glb
