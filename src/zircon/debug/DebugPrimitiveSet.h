// The debug manipulator's primitives: six buffers and a text writer, handed to their scene units once a frame.
#pragma once

#include <cstdint>

namespace jasper::option {
class DebugFont;
}
namespace zircon::scene {
class SceneUnit;
}
namespace zircon::util {
class RequestList;
}

namespace zircon::debug {

class Primitive;

class DebugPrimitiveSet {
public:
    // The nine set-up words; a capacity of 0 makes no buffer (no text writer for the text).
    class InitParam {
    public:
        // 3D buffers go to unit3D through its draw-request list, 2D buffers and the text to unit2D's scenes.
        void setUnits(scene::SceneUnit* unit3D, util::RequestList* requests3D, scene::SceneUnit* unit2D)
        {
            _unit3D = unit3D;
            _requests3D = requests3D;
            _unit2D = unit2D;
        }
        void setTextCapacity(std::uint32_t characters) { _text = characters; }
        void setLines2D(std::uint32_t n) { _lines2D = n; }
        void setTriangles2D(std::uint32_t n) { _triangles2D = n; } // both 2D triangle buffers
        void setLines3D(std::uint32_t n) { _lines3D = n; }
        void setTriangles3D(std::uint32_t n) { _triangles3D = n; } // both 3D triangle buffers
        void setCharacterSize(std::uint32_t width, std::uint32_t height)
        {
            _charWidth = width;
            _charHeight = height;
        }

    private:
        friend class DebugPrimitiveSet;
        scene::SceneUnit* _unit3D = nullptr;
        util::RequestList* _requests3D = nullptr;
        scene::SceneUnit* _unit2D = nullptr;
        std::uint32_t _text = 0, _lines2D = 0, _triangles2D = 0, _lines3D = 0, _triangles3D = 0;
        std::uint32_t _charWidth = 10, _charHeight = 18;
    };

    // Vertices and draws of one frame, for the on-screen meters.
    struct Statistics {
        std::uint32_t vertices = 0;
        std::uint32_t draws = 0;
    };

    explicit DebugPrimitiveSet(const InitParam& param);
    ~DebugPrimitiveSet();
    DebugPrimitiveSet(const DebugPrimitiveSet&) = delete;
    DebugPrimitiveSet& operator=(const DebugPrimitiveSet&) = delete;

    // Every frame with debug drawing on: what was queued goes to the units, counted into the next pair.
    void flushToUnits();
    // Every frame with it off: the queues empty, nothing is handed over, the next pair stays zero.
    void discard();

    jasper::option::DebugFont* getText() const { return _text; }
    Primitive* getLines2D() const { return _lines2D; }
    Primitive* getTriangles2D() const { return _triangles2D; }
    Primitive* getTranslucentTriangles2D() const { return _translucent2D; }
    Primitive* getLines3D() const { return _lines3D; }
    Primitive* getTriangles3D() const { return _triangles3D; }
    Primitive* getTranslucentTriangles3D() const { return _translucent3D; }
    // The pair the next flush fills (0 or 1); the other holds the last frame's figures.
    std::uint32_t getStatisticsIndex() const { return _index; }
    const Statistics& getStatistics(std::uint32_t i) const { return _statistics[i & 1u]; }

private:
    Statistics& startFrame();

    scene::SceneUnit* _unit3D;
    util::RequestList* _requests3D;
    scene::SceneUnit* _unit2D;
    jasper::option::DebugFont* _text = nullptr;
    Primitive* _lines2D = nullptr;
    Primitive* _triangles2D = nullptr;
    Primitive* _lines3D = nullptr;
    Primitive* _triangles3D = nullptr;
    Primitive* _translucent2D = nullptr;
    Primitive* _translucent3D = nullptr;
    std::uint32_t _index = 0;
    Statistics _statistics[2];
};

} // namespace zircon::debug
