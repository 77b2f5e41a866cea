// Vertex declarations: element checks, the record's type correction and the draw-side build.
#include "jasper/resource/VertexDeclaration.h"

#include <cstring>

#include "basalt/CheckReport.h"
#include "beryl/resource/Buffer.h"

namespace jasper::resource {

namespace {
// Builds a vertex layout on the update side and turns it into a device declaration on the draw
// side. The layout comes either from setElementNumber, one addElement per element and then commit,
// or in one go from setFromRecord. Both ways fill _elements, sum the element sizes into _stride
// and end in requestUpdate. The later update copies the array and stride to the device object,
// which lives as long as this one.
const char* const kSourcePath = "src/jasper/resource/VertexDeclaration";
constexpr std::uint32_t kBlendWeight = 1;
constexpr std::uint32_t kTypeColor = 4;
constexpr std::uint32_t kTypeUByte4N = 8;
constexpr std::uint32_t kTypeNone = 17;
} // namespace

// Sums the sizes by the record's own types, before the correction setFromRecord makes. One type of
// 17 or above makes the whole result -1, so check the sign before using it as a size; an empty
// record gives 0.
std::int32_t VertexDeclarationRecordValues::vertexSize() const
{
    std::int32_t size = 0;
    for (const VertexElementRecordValues& e : elements) {
        if (e.elementType >= kTypeNone)
            return -1;
        size += std::int32_t(beryl::resource::vertexElementSize(e.elementType));
    }
    return size;
}

VertexDeclaration* VertexDeclaration::create() { return new VertexDeclaration; }

VertexDeclaration::VertexDeclaration() : _device(new beryl::resource::VertexDeclaration) {}

VertexDeclaration::~VertexDeclaration()
{
    delete _device;
    delete[] _elements;
}

bool VertexDeclaration::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

// The record numbering has a gap at 9, so values after it move down by one: 8 stays 8, 10 becomes
// 9 and 13 becomes 12. 9 itself and anything above 13 fall back to 0, which is also what semantics
// 0 gives.
std::uint32_t VertexDeclaration::usageFromSemantics(std::uint32_t semantics)
{
    if (semantics <= 8)
        return semantics;
    if (semantics >= 10 && semantics <= 13)
        return semantics - 1;
    return 0;
}

std::uint32_t VertexDeclaration::typeFromRecord(std::uint32_t type) { return type <= 17 ? type : 17; }

void VertexDeclaration::allocateElements(std::uint32_t n)
{
    // Both build paths start here, so the write position and stride must restart with the array;
    // otherwise a rebuilt layout would add its sizes to the old stride.
    delete[] _elements;
    _elements = n != 0 ? new Element[n] : nullptr;
    _elementNumber = n;
    _elementIndex = 0;
    _stride = 0;
}

void VertexDeclaration::setElementNumber(std::uint32_t n)
{
    // The check only logs: a repeated call still replaces the array and loses the elements added
    // so far.
    if (_elementNumber != 0)
        ore::logFailedCheck("oreGfx", "not allowed to set ElementNumber redundantly.", "_ElementNumber == 0",
                            kSourcePath, 118);
    allocateElements(n);
}

void VertexDeclaration::addElement(std::uint32_t usage, std::uint32_t type, std::uint32_t usageIndex)
{
    if (_elementIndex >= _elementNumber) {
        ore::logFailedCheck("oreGfx", "out of range.", "_ElementIndex < _ElementNumber", kSourcePath, 129);
        // The position moves on even though nothing is stored, so commit notices the surplus:
        // three adds after setElementNumber(2) leave 3 against 2.
        ++_elementIndex;
        return;
    }
    _elements[_elementIndex++] = Element{usage, type, usageIndex, 0};
    _stride += beryl::resource::vertexElementSize(type);
}

void VertexDeclaration::commit()
{
    // Catches too many elements as well as too few. The build is requested in either case.
    if (_elementIndex != _elementNumber)
        ore::logFailedCheck("oreGfx", "Elements are not enough.", "_ElementIndex == _ElementNumber", kSourcePath,
                            147);
    requestUpdate();
}

bool VertexDeclaration::setFromRecord(const VertexDeclarationRecordValues& record)
{
    const std::uint32_t n = std::uint32_t(record.elements.size());
    allocateElements(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const VertexElementRecordValues& e = record.elements[i];
        std::uint32_t usage = usageFromSemantics(e.semantics);
        std::uint32_t type = typeFromRecord(e.elementType);
        // Tests the converted usage and type, so semantics 1 with element type 4 is stored as
        // usage 1, type 8. The stride below is summed with the corrected type.
        if (usage == kBlendWeight && type == kTypeColor) {
            ore::logCheckWarning("oreGfx", "VertexElementType was kVET_COLOR. Type corrected to kVET_UBYTE4N.",
                                 "type != beryl::kVET_COLOR", kSourcePath, 88);
            type = kTypeUByte4N;
        }
        _elements[i] = Element{usage, type, e.index, 0};
        _stride += beryl::resource::vertexElementSize(type);
    }
    // The loop writes by index and bypasses addElement, so the position is set by hand to match
    // the element count.
    _elementIndex = n;
    requestUpdate();
    return true;
}

void VertexDeclaration::update()
{
    const std::uint32_t n = _elementNumber;
    using DeviceElement = beryl::resource::VertexDeclaration::Element;
    // Asks for room for at least one element, so an empty declaration does not request zero bytes.
    // On failure it returns before release, leaving the device declaration as it was.
    auto* elements = static_cast<DeviceElement*>(allocate(sizeof(DeviceElement) * (n > 0 ? n : 1)));
    if (elements == nullptr)
        return;
    for (std::uint32_t i = 0; i < n; ++i)
        elements[i] = {_elements[i].usage, _elements[i].type, _elements[i].usageIndex, _elements[i].stream};
    // The old device state is released before the new elements and stride go in, and create comes
    // last because it builds from them.
    _device->release();
    _device->setElements(elements, n);
    _device->setStride(_stride);
    _device->create();
}

std::uint32_t VertexDeclaration::getVertexSize() const { return _stride; }

std::uint32_t VertexDeclaration::getUsage(std::uint32_t index) const
{
    // Checked against the declared number, not the number added: after setElementNumber(2) and one
    // addElement, getType(1) passes and returns the default 3. A failed check returns 0, which can
    // also be a real value.
    if (index >= _elementNumber) {
        ore::logFailedCheck("oreGfx", "out of range.", "index < _ElementNumber", kSourcePath, 168);
        return 0;
    }
    return _elements[index].usage;
}

std::uint32_t VertexDeclaration::getType(std::uint32_t index) const
{
    if (index >= _elementNumber) {
        ore::logFailedCheck("oreGfx", "out of range.", "index < _ElementNumber", kSourcePath, 175);
        return 0;
    }
    return _elements[index].type;
}

std::uint32_t VertexDeclaration::getUsageIndex(std::uint32_t index) const
{
    if (index >= _elementNumber) {
        ore::logFailedCheck("oreGfx", "out of range.", "index < _ElementNumber", kSourcePath, 182);
        return 0;
    }
    return _elements[index].usageIndex;
}

} // namespace jasper::resource
