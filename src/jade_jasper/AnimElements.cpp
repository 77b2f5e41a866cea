// The animated scene elements of a database: nodes, cameras, materials and UV offsets with their curves.
#include "jade_jasper/AnimElements.h"

namespace jade {

namespace {
template <std::uint32_t N>
void releaseAll(animCurve* (&curves)[N])
{
    for (animCurve*& c : curves)
        releaseCurve(c);
}
} // namespace

nodeElement::~nodeElement()
{
    releaseAll(translation);
    releaseAll(scale);
    releaseAll(rotation);
}

cameraElement::~cameraElement() { releaseAll(curves); }

materialElement::~materialElement()
{
    releaseCurve(opacity);
    for (auto& group : colours)
        releaseAll(group);
}

uvOffsetElement::~uvOffsetElement() { releaseAll(curves); }

} // namespace jade
