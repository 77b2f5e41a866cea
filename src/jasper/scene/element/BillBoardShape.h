// Billboards: camera-facing quads written into buffers shared by a model's billboard shapes and drawn in one call.
#pragma once

#include <cstdint>

#include "jasper/scene/element/Shape.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"
#include "math/Vector3.h"

namespace jasper::resource {
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class IndexedBatch;
} // namespace jasper::resource

namespace jasper::scene::element {

struct BillBoardData {
    float position[3];
    float size[2];      // width, height
    float texture[4];   // left, top, right, bottom
    std::uint32_t color; // ore::Color32 packing
    float angle;        // radians
    std::uint32_t axisMode; // 0 camera up, 1 world up
};
static_assert(sizeof(BillBoardData) == 48);

// Bit 1 normal, bit 2 colour, over position and texture coordinates.
enum BBVertexFormat : std::uint32_t {
    BBVertexFormat_PT = 12,
    BBVertexFormat_PNT = 13,
    BBVertexFormat_PCT = 14,
    BBVertexFormat_PCNT = 15,
};
std::uint32_t billBoardVertexSize(std::uint32_t format);

struct BillBoardState {
    BillBoardData* records = nullptr;
    std::uint32_t ViewNum = 0;
    float normalDepth = 1.0f;
    std::uint32_t clone = 0;
};

class BBSharedBuffers : public sync::DelayDeleteObject {
public:
    BBSharedBuffers(std::uint32_t maxCount, bool pooled);
    ~BBSharedBuffers() override;

    resource::VertexDeclaration* getDeclaration(std::uint32_t format);
    // The next record of the update side's pool.
    BillBoardData* allocate();
    std::uint32_t getRemaining() const { return _MaxNum - _used; }
    void addUsed(std::uint32_t n) { _used = n > _MaxNum - _used ? _MaxNum : _used + n; }
    void resetUsed() { _used = 0; }
    std::uint32_t getUsed() const { return _used; }
    std::uint32_t getMaxNum() const { return _MaxNum; }
    bool isPooled() const { return _pooled; }
    resource::VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    resource::IndexBuffer* getIndexBuffer() const { return _indexBuffer; }
    BillBoardData* getPoolRecords() { return _pool.getUpdate(); }
    // Shapes that draw from the buffers after their creator let go keep them:
    // the last release hands them to deleteLater.
    void retain() { ++_retained; }
    void releaseRetained();
    std::uint32_t getRetainCount() const { return _retained; }

private:
    resource::VertexBuffer* _vertexBuffer;
    resource::IndexBuffer* _indexBuffer;
    std::uint32_t _MaxNum;
    resource::VertexDeclaration* _declarations[4] = {};
    bool _pooled;
    sync::SwapSyncTemplate<BillBoardData*> _pool;
    std::uint32_t _used = 0;
    std::uint32_t _retained = 0;
};

class BillBoardShape : public Shape {
public:
    static constexpr std::uint32_t kTypeTag = 0x43536842;

    struct Axes {
        agate::Vector3 right, up, worldUp, forward;
    };

    BillBoardShape();
    ~BillBoardShape() override;
    void sync() override;
    std::uint32_t getTypeTag() const override { return kTypeTag; }
    resource::VertexDeclaration* getVertexDeclaration() const override;
    resource::VertexDeclaration* getShaderVertexDeclaration() const override { return getVertexDeclaration(); }

    void initialize(std::uint32_t maxCount, BBSharedBuffers* buffers, std::uint32_t format, bool pooled);
    void initializeOwned(std::uint32_t maxCount, BBSharedBuffers* buffers, std::uint32_t format)
    {
        initialize(maxCount, buffers, format, false);
    }
    void initializePooled(BBSharedBuffers* buffers) { initialize(0, buffers, 0, true); }
    // The shape keeps its buffers (retained) until it is destroyed.
    void retainBuffers();

    void beginUpdate();
    void setCount(std::uint32_t num, std::uint32_t clone);
    void setBillBoard(std::uint32_t index, const agate::Vector3& position, float width, float height, float u0,
                      float v0, float u1, float v1, float angle, std::uint32_t axisMode);
    void setPosition(std::uint32_t index, const agate::Vector3& position);
    void setColor(std::uint32_t index, std::uint32_t color);
    // The size of the index's group leader.
    void getSize(std::uint32_t index, float* width, float* height) const;
    // A clone's position is its leader's plus its own.
    agate::Vector3 getPosition(std::uint32_t index) const;
    void setFormat(std::uint32_t format);
    std::uint32_t getFormat() const { return _format; }
    void setObjectSpaceAxes(bool on);
    const BillBoardState& getState(unsigned index) { return _state.get(index); }
    std::uint32_t getMaxNum() const { return _MaxNum; }
    bool isQueued() const { return _queued; }

    // Draw side: writes the quads and draws them.
    void draw(std::uint8_t flag = 0) override;
    // Writes the whole groups of the state into vertices of the format; the quads written.
    static std::uint32_t writeQuads(const BillBoardState& state, std::uint32_t format, const Axes& axes,
                                    std::uint8_t* destination);
    // The axes a draw spans the quads with (camera axes, in object space when asked).
    Axes getDrawAxes() const;

private:
    bool isFormat(std::uint32_t format) const;
    BillBoardData* filling() const { return _filling != nullptr ? _filling->records : nullptr; }

    std::uint32_t _format = 0, _pendingFormat = 0;
    sync::SwapSyncTemplate<BillBoardState> _state;
    BillBoardState* _filling = nullptr;
    std::uint32_t _MaxNum = 0;
    bool _queued = false, _pooled = false;
    BBSharedBuffers* _buffers = nullptr;
    bool _retainsBuffers = false;
    sync::CopySyncTemplateUnsafe<bool>* _objectSpaceAxes;
    BillBoardData* _ownRecords = nullptr;
    resource::IndexedBatch* _quadBatch = nullptr;
};

} // namespace jasper::scene::element
