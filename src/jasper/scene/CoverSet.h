// Covers: rectangles a frame writes whole later on into one target, and the drawers that leave out what they hide.
#pragma once

#include <cstdint>

namespace jasper::scene {

// A rectangle in a target's 2D units (the positions of screen-space vertices), its edges included.
struct CoverRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(const CoverRect& r) const { return x0 <= r.x0 && y0 <= r.y0 && r.x1 <= x1 && r.y1 <= y1; }
    bool isEmpty() const { return !(x0 < x1 && y0 < y1); }
    float area() const { return (x1 - x0) * (y1 - y0); }
};

// Rectangles whose every pixel a later draw into the same target and viewport writes whatever the target
// held there (no blend that reads it, no test that can leave a pixel out): the largest kRoom of them. A draw
// whose pixels all lie in one of them leaves nothing of its own in the finished picture.
class CoverSet {
public:
    static constexpr int kRoom = 16;

    // walk tells one walk over a frame's draws from the next; 0 is a drawer's walk over its own draws.
    explicit CoverSet(std::uint32_t walk = 0) : _walk(walk) {}

    bool covers(const CoverRect& r) const;
    // An empty rectangle adds nothing; with no room left the smallest kept one gives way to a larger.
    void add(const CoverRect& r);
    void clear() { _count = 0; }
    int size() const { return _count; }
    const CoverRect& operator[](int i) const { return _rects[i]; }
    std::uint32_t walk() const { return _walk; }

private:
    CoverRect _rects[kRoom];
    int _count = 0;
    std::uint32_t _walk;
};

// A drawer of shapes that knows which pixels each of its draws writes. The scene manager walks a frame's
// draws back from the last one drawn, handing each the covers of what is drawn after it.
class CoverClient {
public:
    virtual ~CoverClient() = default;
    // Draw `index` of this drawer: leaves out what covers holds whole, then adds what it writes whole
    // itself. False when nothing of it is left to draw.
    virtual bool dropCovered(std::uint32_t index, CoverSet& covers) = 0;
};

} // namespace jasper::scene
