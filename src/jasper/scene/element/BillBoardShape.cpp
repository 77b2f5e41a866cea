// Billboards: camera-facing quads written into buffers shared by a model's billboard shapes and drawn in one call.
#include "jasper/scene/element/BillBoardShape.h"

#include <cmath>
#include <cstring>

#include "basalt/CheckReport.h"
#include "beryl/resource/Buffer.h"
#include "d3d9/D3D9.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/sync/SyncList.h"

namespace jasper::scene::element {

namespace {

// Turns billboard records into camera-facing quads and draws them through one vertex buffer and
// one fixed index buffer that several shapes can share. beginUpdate picks the records to fill, the
// setters write them, setCount claims them, and draw later expands the draw side's records into
// vertices just before issuing the call. Pooled shapes take consecutive slices of a common record
// pool on each update, while the others own a static array used by both sides. A format change
// reaches the vertex declaration only in sync.
constexpr const char* kSourcePath = "src/jasper/scene/element/BillBoardShape";
constexpr std::uint32_t kMaxVertexSize = 36;
constexpr std::uint32_t kUsagePosition = 0, kUsageNormal = 3, kUsageTexCoord = 5, kUsageColour = 9;
constexpr std::uint32_t kTypeFloat2 = 1, kTypeFloat3 = 2, kTypeColour = 4;
constexpr std::uint32_t kPrimitiveTriangleList = 3;

void failedCheck(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, kSourcePath, line);
}

bool hasColour(std::uint32_t format)
{
    return (format & 2) != 0;
}

bool hasNormal(std::uint32_t format)
{
    return (format & 1) != 0;
}

// ore::Color32 keeps red in the low byte; the device's packed colour keeps blue there.
std::uint32_t toDeviceColour(std::uint32_t c)
{
    // Green and alpha stay in place while the other two colour bytes swap: 0x80112233 becomes
    // 0x80332211.
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

std::uint8_t* put(std::uint8_t* p, const agate::Vector3& v)
{
    const float f[3] = {v.x, v.y, v.z};
    std::memcpy(p, f, 12);
    return p + 12;
}

} // namespace

// Has to agree with getDeclaration and writeQuads, which describe and fill the same fields.
// Position and texture coordinates take 20 bytes, colour adds 4 and a normal 12, giving 20, 24, 32
// or 36.
std::uint32_t billBoardVertexSize(std::uint32_t format)
{
    return 20 + (hasColour(format) ? 4 : 0) + (hasNormal(format) ? 12 : 0);
}

BBSharedBuffers::BBSharedBuffers(std::uint32_t maxCount, bool pooled) : _MaxNum(maxCount), _pooled(pooled)
{
    _vertexBuffer = resource::VertexBuffer::create();
    // Room is made for the largest vertex, so any format fits: 100 billboards take 400 vertices,
    // or 14400 bytes, and 600 indices.
    _vertexBuffer->initialize(nullptr, maxCount * 4 * kMaxVertexSize, 1);
    _indexBuffer = resource::IndexBuffer::create();
    const std::uint32_t indexCount = maxCount * 6;
    // The choice goes by the number of indices. 10922 billboards give 65532 indices, whose largest
    // value is 43687, and stay at 16 bits; one more gives 65538 and switches to 32.
    const bool sixteenBit = std::uint64_t(indexCount) < 65536;
    if (sixteenBit) {
        auto* indices = new std::uint16_t[indexCount];
        for (std::uint32_t i = 0; i < maxCount; ++i) {
            const std::uint16_t b = std::uint16_t(4 * i);
            // Two triangles over the corner order of writeQuads: upper left, upper right, lower
            // left, lower right. Quad 1 gets 4, 6, 5 and 5, 6, 7. The indices can stay fixed,
            // since each draw writes its quads from vertex 0.
            const std::uint16_t quad[6] = {b, std::uint16_t(b + 2), std::uint16_t(b + 1),
                                           std::uint16_t(b + 1), std::uint16_t(b + 2), std::uint16_t(b + 3)};
            std::memcpy(indices + 6 * i, quad, sizeof quad);
        }
        _indexBuffer->initialize(indices, indexCount * 2, 0, true);
        delete[] indices;
    } else {
        auto* indices = new std::uint32_t[indexCount];
        for (std::uint32_t i = 0; i < maxCount; ++i) {
            const std::uint32_t b = 4 * i;
            const std::uint32_t quad[6] = {b, b + 2, b + 1, b + 1, b + 2, b + 3};
            std::memcpy(indices + 6 * i, quad, sizeof quad);
        }
        _indexBuffer->initialize(indices, indexCount * 4, 0, false);
        delete[] indices;
    }
    if (pooled) {
        for (unsigned i = 0; i < 2; ++i)
            _pool.get(i) = new BillBoardData[maxCount]();
        for (std::uint32_t format : {BBVertexFormat_PT, BBVertexFormat_PCT, BBVertexFormat_PNT, BBVertexFormat_PCNT})
            getDeclaration(format);
    }
}

BBSharedBuffers::~BBSharedBuffers()
{
    _vertexBuffer->release();
    _indexBuffer->release();
    for (resource::VertexDeclaration*& d : _declarations)
        if (d != nullptr) {
            d->release();
            d = nullptr;
        }
    for (unsigned i = 0; i < 2; ++i) {
        delete[] _pool.get(i);
        _pool.get(i) = nullptr;
    }
}

// Made on first use and kept until the destructor, indexed by the format's low two bits. The
// elements are added in the order in which writeQuads stores them, position, colour, normal,
// texture coordinates; a change here must be matched there.
resource::VertexDeclaration* BBSharedBuffers::getDeclaration(std::uint32_t format)
{
    resource::VertexDeclaration*& d = _declarations[format & 3];
    if (d == nullptr) {
        d = resource::VertexDeclaration::create();
        d->setElementNumber(2 + (hasColour(format) ? 1 : 0) + (hasNormal(format) ? 1 : 0));
        d->addElement(kUsagePosition, kTypeFloat3, 0);
        if (hasColour(format))
            d->addElement(kUsageColour, kTypeColour, 0);
        if (hasNormal(format))
            d->addElement(kUsageNormal, kTypeFloat3, 0);
        d->addElement(kUsageTexCoord, kTypeFloat2, 0);
        d->commit();
    }
    return d;
}

BillBoardData* BBSharedBuffers::allocate()
{
    BillBoardData* records = _pool.getUpdate();
    if (records == nullptr || _used >= _MaxNum) {
        failedCheck("out of range.", "_NextIndex < _MaxNum", 1139);
        return nullptr;
    }
    return &records[_used++];
}

BillBoardShape::BillBoardShape() : _objectSpaceAxes(new sync::CopySyncTemplateUnsafe<bool>(true)) {}

// Counts one holder down, and the last one starts the deferred deletion: with three holders it is
// the third call. With the count already at 0 nothing happens, so buffers nobody retained are not
// deleted from here.
void BBSharedBuffers::releaseRetained()
{
    if (_retained != 0 && --_retained == 0)
        deleteLater();
}

// Takes at most one hold per shape, matching the single release in the destructor. Without buffers
// the call does nothing, so initialize has to come first.
void BillBoardShape::retainBuffers()
{
    if (_buffers == nullptr || _retainsBuffers)
        return;
    _buffers->retain();
    _retainsBuffers = true;
}

BillBoardShape::~BillBoardShape()
{
    if (_retainsBuffers && _buffers != nullptr)
        _buffers->releaseRetained();
    _objectSpaceAxes->deleteLater();
    delete[] _ownRecords;
    if (_quadBatch != nullptr)
        _quadBatch->release();
}

bool BillBoardShape::isFormat(std::uint32_t format) const
{
    return format == BBVertexFormat_PT || format == BBVertexFormat_PCT || format == BBVertexFormat_PNT ||
           format == BBVertexFormat_PCNT;
}

resource::VertexDeclaration* BillBoardShape::getVertexDeclaration() const
{
    if (!_pooled)
        return _drawCommand.getDeclaration();
    return _buffers != nullptr ? _buffers->getDeclaration(_format) : nullptr;
}

void BillBoardShape::initialize(std::uint32_t maxCount, BBSharedBuffers* buffers, std::uint32_t format, bool pooled)
{
    if (_MaxNum != 0)
        failedCheck("already initialzed.", "_MaxNum == 0", 707);
    if (buffers == nullptr)
        return;
    _MaxNum = maxCount;
    if (buffers->getMaxNum() < _MaxNum)
        failedCheck("It don't have enough buffer size.", "psb->_MaxNum >= _MaxNum", 715);
    _buffers = buffers;
    _pooled = pooled;
    if (_quadBatch == nullptr) {
        _quadBatch = resource::IndexedBatch::create();
        _quadBatch->setBuffers(buffers->getVertexBuffer(), buffers->getIndexBuffer());
        _quadBatch->setPrimitiveType(kPrimitiveTriangleList);
    }
    _drawCommand.setBuffers(buffers->getVertexBuffer(), buffers->getIndexBuffer());
    for (unsigned i = 0; i < 2; ++i)
        _state.get(i) = BillBoardState{};
    if (!pooled) {
        delete[] _ownRecords;
        // Both sides point at this one array, because a static shape is filled once and then read
        // on every draw. At least one element is allocated, even for a maximum of 0.
        _ownRecords = new BillBoardData[maxCount != 0 ? maxCount : 1]();
        for (unsigned i = 0; i < 2; ++i)
            _state.get(i).records = _ownRecords;
        _format = format;
        if (!isFormat(format))
            failedCheck("noncompliant format",
                        "_Format == BBVertexFormat_PT || _Format == BBVertexFormat_PCT || _Format == "
                        "BBVertexFormat_PNT || _Format == BBVertexFormat_PCNT",
                        760);
        resource::VertexDeclaration* declaration = buffers->getDeclaration(format);
        _quadBatch->setVertexDeclaration(declaration);
        _drawCommand.setDeclaration(declaration);
    }
}

void BillBoardShape::beginUpdate()
{
    _filling = &_state.getUpdate();
    if (_pooled) {
        if (_buffers != nullptr) {
            // The slice starts where the used records end: with 30 of 100 used, this shape writes
            // from record 30 and may take 70. Only setCount claims the slice, so call it before
            // another shape begins its update, or the two would share records.
            BillBoardData* pool = _buffers->getPoolRecords();
            _filling->records = pool != nullptr ? pool + _buffers->getUsed() : nullptr;
            _MaxNum = _buffers->getRemaining();
        }
        _filling->ViewNum = 0;
        _filling->clone = 0;
    } else if (_state.get(0).ViewNum != 0) {
        failedCheck("You can't rewrite Static Buffer.", "_BBState.getValue(0).ViewNum == 0", 842);
    }
}

// num counts clones as well: 12 with clone 2 means 4 groups of 3, each a leader followed by two
// clones. A number past the limit changes nothing, while an uneven one is logged and kept, and
// writeQuads leaves out the remainder.
void BillBoardShape::setCount(std::uint32_t num, std::uint32_t clone)
{
    if (num > _MaxNum) {
        failedCheck("overed max.", "num <= _MaxNum", 849);
        return;
    }
    if (num % (std::uint64_t(clone) + 1) != 0)
        failedCheck("number is not a multiple of ( clone + 1 ).", "num % ( clone + 1 ) == 0", 850);
    if (!_pooled) {
        for (unsigned i = 0; i < 2; ++i) {
            _state.get(i).ViewNum = num;
            _state.get(i).clone = clone;
        }
    } else if (_filling != nullptr) {
        _filling->ViewNum = num;
        _filling->clone = clone;
        if (_buffers != nullptr)
            _buffers->addUsed(num);
    }
}

// The angle is in radians. For a clone only the position matters, as writeQuads takes size,
// texture, angle, axis mode and colour from the group's leader.
void BillBoardShape::setBillBoard(std::uint32_t index, const agate::Vector3& position, float width, float height,
                                  float u0, float v0, float u1, float v1, float angle, std::uint32_t axisMode)
{
    BillBoardData* records = filling();
    if (records == nullptr || index >= _MaxNum) {
        failedCheck("out of range.", "index < _MaxNum", 880);
        return;
    }
    BillBoardData& r = records[index];
    r.position[0] = position.x, r.position[1] = position.y, r.position[2] = position.z;
    r.size[0] = width, r.size[1] = height;
    r.texture[0] = u0, r.texture[1] = v0, r.texture[2] = u1, r.texture[3] = v1;
    r.angle = angle;
    r.axisMode = axisMode;
}

void BillBoardShape::setPosition(std::uint32_t index, const agate::Vector3& position)
{
    BillBoardData* records = filling();
    if (records == nullptr || index >= _MaxNum) {
        failedCheck("out of range.", "index < _MaxNum", 905);
        return;
    }
    records[index].position[0] = position.x;
    records[index].position[1] = position.y;
    records[index].position[2] = position.z;
}

void BillBoardShape::setColor(std::uint32_t index, std::uint32_t color)
{
    BillBoardData* records = filling();
    // Dropped without a message when the current format has no colour, so choose the format with
    // setFormat before setting colours.
    if (!hasColour(_format) || records == nullptr || index >= _MaxNum)
        return;
    records[index].color = color;
}

void BillBoardShape::getSize(std::uint32_t index, float* width, float* height) const
{
    const BillBoardData* records = filling();
    const std::uint32_t group = _filling != nullptr ? _filling->clone + 1 : 1;
    // Sizes are read from the group's leader: with clone 2, index 7 belongs to the group starting
    // at 6.
    const std::uint32_t leader = index - index % group;
    if (records == nullptr || leader >= _MaxNum) {
        *width = *height = 0;
        return;
    }
    *width = records[leader].size[0];
    *height = records[leader].size[1];
}

// Returns the position as drawn: a clone stores only an offset, so its leader's position is added.
// An index out of range gives a default vector.
agate::Vector3 BillBoardShape::getPosition(std::uint32_t index) const
{
    const BillBoardData* records = filling();
    if (records == nullptr || index >= _MaxNum)
        return {};
    const std::uint32_t group = _filling->clone + 1;
    const std::uint32_t leader = index - index % group;
    const float* p = records[index].position;
    agate::Vector3 v(p[0], p[1], p[2]);
    if (leader != index) {
        const float* l = records[leader].position;
        v = v + agate::Vector3(l[0], l[1], l[2]);
    }
    return v;
}

// The new format counts at once for setColor, while the declaration waits for sync. Further
// changes before then only replace the pending value, since the shape is already queued.
void BillBoardShape::setFormat(std::uint32_t format)
{
    if (format == _format)
        return;
    _format = format;
    _pendingFormat = format;
    if (!_queued) {
        _queued = true;
        if (sync::SyncList* list = sync::SyncList::getInstance())
            list->push(this);
    }
}

void BillBoardShape::setObjectSpaceAxes(bool on)
{
    _objectSpaceAxes->set(on);
}

void BillBoardShape::sync()
{
    if (_pendingFormat != 0) {
        if (!isFormat(_pendingFormat))
            failedCheck("noncomplicant format",
                        "_UpdateFormat == BBVertexFormat_PT || _UpdateFormat == BBVertexFormat_PCT || _UpdateFormat "
                        "== BBVertexFormat_PNT || _UpdateFormat == BBVertexFormat_PCNT",
                        137);
        if (_buffers != nullptr) {
            resource::VertexDeclaration* declaration = _buffers->getDeclaration(_pendingFormat & 3);
            if (_quadBatch != nullptr)
                _quadBatch->setVertexDeclaration(declaration);
            _drawCommand.setDeclaration(declaration);
        }
        _pendingFormat = 0;
    }
    // Lets the next setFormat queue the shape again.
    _queued = false;
}

// Gives the axes along which writeQuads spans the quads. With object space axes on, the right and
// up axes go through the inverse of the mesh's world matrix without its translation, which cancels
// the rotation and scale that matrix would add to the finished vertices.
BillBoardShape::Axes BillBoardShape::getDrawAxes() const
{
    const BillBoardCameraAxes& camera = getBillBoardCameraAxes();
    Axes axes{camera.right, camera.up, agate::Vector3(0, 1, 0), camera.forward};
    if (_objectSpaceAxes->getDraw() && _pMesh != nullptr) {
        agate::Matrix34 rotation = *_pMesh->getWorldMatrix().get();
        rotation(0, 3) = rotation(1, 3) = rotation(2, 3) = 0;
        agate::Matrix34 inverse = agate::Matrix34::identity();
        // A matrix that flattens space has no inverse. At or below this limit the identity stays
        // in place, and the axes remain as the camera gave them.
        if (rotation.determinant() > 1.1920929e-07f)
            inverse.inverse(rotation);
        agate::Vector3 v;
        axes.right = v.setTransform(inverse, axes.right);
        axes.up = v.setTransform(inverse, axes.up);
        axes.worldUp = v.setTransform(inverse, axes.worldUp);
    }
    // Halved because a quad reaches to both sides of its centre: a width of 4 becomes 2 to the
    // left and 2 to the right.
    axes.right = axes.right * 0.5f;
    axes.up = axes.up * 0.5f;
    axes.worldUp = axes.worldUp * 0.5f;
    return axes;
}

std::uint32_t BillBoardShape::writeQuads(const BillBoardState& state, std::uint32_t format, const Axes& axes,
                                         std::uint8_t* destination)
{
    const std::uint32_t group = state.clone + 1;
    // Whole groups only: 7 billboards with clone 2 make 2 groups, and 6 is returned.
    const std::uint32_t groups = state.ViewNum / group;
    if (groups == 0 || state.records == nullptr || destination == nullptr)
        return 0;
    const std::uint32_t stride = billBoardVertexSize(format);
    // The normals lean outwards from the quad's centre, each towards its own corner; a larger
    // positive normalDepth turns them more towards the forward axis.
    agate::Vector3 n(-1, 1, state.normalDepth);
    n.normalize();
    std::uint8_t* p = destination;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const BillBoardData& leader = state.records[g * group];
        agate::Vector3 r = axes.right;
        agate::Vector3 u = leader.axisMode == 1 ? axes.worldUp : axes.up;
        // Angles this close to zero skip the sine and cosine. Both new axes come from the saved
        // old pair; a quarter turn makes r the old u, and u the negated old r.
        if (std::fabs(leader.angle) > 5.9604645e-07f) {
            const float c = std::cos(leader.angle), s = std::sin(leader.angle);
            const agate::Vector3 r0 = r, u0 = u;
            r = r0 * c + u0 * s;
            u = u0 * c - r0 * s;
        }
        const agate::Vector3 a = r * leader.size[0], b = u * leader.size[1];
        const agate::Vector3 corners[4] = {-a + b, a + b, -a - b, a - b};
        const float uv[4][2] = {{leader.texture[0], leader.texture[1]},
                                {leader.texture[2], leader.texture[1]},
                                {leader.texture[0], leader.texture[3]},
                                {leader.texture[2], leader.texture[3]}};
        const float signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        const agate::Vector3 base(leader.position[0], leader.position[1], leader.position[2]);
        for (std::uint32_t k = 0; k < group; ++k) {
            agate::Vector3 origin = base;
            if (k != 0) {
                const float* own = state.records[g * group + k].position;
                origin = origin + agate::Vector3(own[0], own[1], own[2]);
            }
            for (int c = 0; c < 4; ++c) {
                std::uint8_t* v = put(p, origin + corners[c]);
                if (hasColour(format)) {
                    const std::uint32_t colour = toDeviceColour(leader.color);
                    std::memcpy(v, &colour, 4);
                    v += 4;
                }
                if (hasNormal(format))
                    v = put(v, axes.forward * n.z + r * (signs[c][0] * n.x) + u * (signs[c][1] * n.y));
                // Texture coordinates come last in each format, so v need not advance; p moves on
                // by the whole stride.
                std::memcpy(v, uv[c], 8);
                p += stride;
            }
        }
    }
    return groups * group;
}

void BillBoardShape::draw(std::uint8_t)
{
    const BillBoardState& state = _state.getDraw();
    if (state.ViewNum / (state.clone + 1) == 0 || _buffers == nullptr || _quadBatch == nullptr)
        return;
    beryl::resource::VertexBuffer* device = _buffers->getVertexBuffer()->getDeviceBuffer();
    IDirect3DVertexBuffer9* buffer = device != nullptr ? device->getBuffer() : nullptr;
    void* data = nullptr;
    // Discarding lets each shape write from the start of the shared buffer: Direct3D can hand out
    // fresh memory while draws already issued keep the old contents. The vertices must therefore
    // be drawn before another shape locks the buffer.
    if (buffer == nullptr || buffer->Lock(0, 0, &data, D3DLOCK_DISCARD) != D3D_OK)
        return;
    const std::uint32_t quads = writeQuads(state, _format, getDrawAxes(), static_cast<std::uint8_t*>(data));
    buffer->Unlock();
    // Only the quads written are drawn: a count that is not a whole number of
    // groups leaves the rest of the buffer unwritten.
    if (beryl::resource::IndexedBatch* batch = _quadBatch->getDeviceBatch()) {
        // Set on each draw because the count can differ: 3 quads give 12 vertices, 18 indices and
        // a vertex range of 0 to 11.
        batch->setPrimitiveType(kPrimitiveTriangleList);
        batch->setUserValue(quads * 4);
        batch->setCount(quads * 6);
        batch->setStartIndex(0);
        batch->setVertexRange(0, quads * 4 - 1);  // the last vertex written, not one past it
    }
    if (_pMaterial != nullptr)
        _pMaterial->draw();
    _drawCommand.drawIndexed(*_quadBatch);
}

} // namespace jasper::scene::element
