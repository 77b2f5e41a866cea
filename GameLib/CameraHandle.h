// The game's camera: a named camera entry with the game's default view, and the track table of camera animations.
#pragma once

#include <cstdint>

namespace jasper::scene {
class CameraEntry;
}
namespace jasper::scene::element {
class Camera;
}

namespace glb {

class AnimeTrackTable;

// A perspective of pi/4 at 16:9 from (0, 0, 20) towards the origin, up +y.
// The track table and the four words belong to the game code that animates
// cameras; this class only starts them and deletes the table.
class CameraHandle {
public:
    CameraHandle();
    virtual ~CameraHandle();
    CameraHandle(const CameraHandle&) = delete;
    CameraHandle& operator=(const CameraHandle&) = delete;

    void setPosition(float x, float y, float z);
    void setTarget(float x, float y, float z);
    void setUp(float x, float y, float z);
    // Recomputes the view; call it after changing the vectors.
    void update();
    void setPerspective(float fov, float aspect, float nearZ, float farZ);
    // What SceneHandle::setCamera hands to the scene.
    jasper::scene::element::Camera* getCamera() const;

    jasper::scene::CameraEntry* getEntry() const { return _entry; }
    // Owned: deleted with the handle.
    AnimeTrackTable* getTrackTable() const { return _tracks; }
    void setTrackTable(AnimeTrackTable* tracks) { _tracks = tracks; }

    // The camera animation's own words and track index (-1: none).
    std::uint32_t animeWords[3] = {};
    std::int32_t animeIndex = -1;

private:
    jasper::scene::CameraEntry* _entry;
    AnimeTrackTable* _tracks = nullptr;
};

} // namespace glb
