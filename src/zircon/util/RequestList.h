// A scene unit's fixed-capacity list of per-shape draw requests, handed to the unit's scenes once per frame.
#pragma once

#include <cstdint>
#include <memory>

namespace jasper::scene::element {
class Mesh;
class Shape;
} // namespace jasper::scene::element
namespace zircon::scene {
struct SubScene;
}

namespace zircon::util {

struct DrawRequest {
    jasper::scene::element::Mesh* mesh = nullptr;
    jasper::scene::element::Shape* shape = nullptr;
    bool framework = false;
    std::uint8_t visible = 0;
    bool alternate = false;
    std::uint32_t passArgument = 0;
};

class RequestList {
public:
    explicit RequestList(std::uint32_t capacity);
    ~RequestList();
    RequestList(const RequestList&) = delete;
    RequestList& operator=(const RequestList&) = delete;

    // One request per shape while there is room; further shapes are dropped.
    void addMesh(jasper::scene::element::Mesh* mesh, const scene::SubScene* subScene, std::uint32_t passArgument);
    // Hands every pending request's shape to add (a scene's add-to-draw), then empties the list.
    template <class Add>
    void dispatch(Add&& add)
    {
        for (std::uint32_t i = 0; i < _count; ++i)
            add(_records[i]);
        _count = 0;
    }
    std::uint32_t getCount() const { return _count; }
    std::uint32_t getCapacity() const { return _capacity; }
    const DrawRequest& operator[](std::uint32_t i) const { return _records[i]; }

private:
    std::unique_ptr<DrawRequest[]> _records;
    std::uint32_t _capacity;
    std::uint32_t _count = 0;
};

} // namespace zircon::util
