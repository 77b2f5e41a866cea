// What the library asks of its host: messages, the debugger queue, camera, files, notices, debug drawing.
#pragma once

#include <cstdint>

namespace quill {

class QlkEventQueue;
class QlkFileServer;

// The 2D camera's position and target as the script natives change them.
struct QlkCameraPlace {
    float position[3] = {0, 0, 0};
    float target[3] = {0, 0, 0};
};

class QlkHostContext {
public:
    virtual ~QlkHostContext() = default;
    virtual void message(int level, const char* text) { (void)level, (void)text; }
    // The debugger object's event queue, or null when there is no debugger.
    virtual QlkEventQueue* debuggerQueue() { return nullptr; }
    virtual QlkFileServer* fileServer() { return nullptr; }
    // The screen the camera and the 2D primitives are laid out for; 0 x 0 when unknown.
    virtual std::uint32_t screenWidth() { return 0; }
    virtual std::uint32_t screenHeight() { return 0; }
    virtual QlkCameraPlace camera() { return {}; }
    virtual void setCamera(const QlkCameraPlace& place) { (void)place; }
    // The file server's directory creation; false when it has no file object for the path.
    virtual bool makeAllDirectory(const char* path) { (void)path; return false; }
    // The command queue's kind-0 list; false when that list is disabled.
    virtual bool postNotice(float value, std::int32_t a, std::int32_t b, std::int32_t c)
    {
        (void)value, (void)a, (void)b, (void)c;
        return false;
    }
    // The debug primitive: a filled rectangle in pixels, a text in 8 x 8 character cells.
    virtual void debugRect(float x, float y, float width, float height, std::uint32_t colour)
    {
        (void)x, (void)y, (void)width, (void)height, (void)colour;
    }
    virtual void debugText(int column, int row, const char* text) { (void)column, (void)row, (void)text; }
};

// Collision handlers of the host's 16-entry table.
struct QlkCollisionQuery {
    std::uint32_t shapeKind = 0;  // 8 rectangle, 9 quadrilateral
    const float* shape = nullptr;
    std::uint32_t parameter = 0;
    std::uint32_t unset = 0;
    std::uint32_t zero = 0;
};

class QlkCollisionHandler {
public:
    virtual ~QlkCollisionHandler() = default;
    virtual std::uint32_t test(const QlkCollisionQuery& query, std::uint32_t target) = 0;
};

} // namespace quill
