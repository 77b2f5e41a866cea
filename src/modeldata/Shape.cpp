// The shape record's fields.
#include "modeldata/Shape.h"

#include "math/Fields.h"
#include "modeldata/Batch.h"
#include "modeldata/SchemaFields_c.h"
#include "modeldata/State.h"

namespace topaz {

// Declares the stored members of Shape; state and batch are links without ownership, so something
// else must keep those records alive.
OBSIDIAN_DEFINE_RECORD(topaz, Shape, Libtopaz)
{
    TOPAZ_REFERENCE_REQUIRED(_state, State);
    TOPAZ_REFERENCE_REQUIRED(_batch, Batch);
    OBSIDIAN_FIELD_REQUIRED(_boundingSphere, agate::Vector4, 0.0f, 0.0f, 0.0f, 0.0f);
    OBSIDIAN_FIELD_REQUIRED(_boundingBoxCenter, agate::Vector3, 0.0f, 0.0f, 0.0f);
    OBSIDIAN_FIELD_REQUIRED(_boundingBoxSize, agate::Vector3, 0.0f, 0.0f, 0.0f);
    OBSIDIAN_FIELD(_sortDistanceOffset, f32, 0.0f);
    TOPAZ_ARRAY_REQUIRED(_blendTargetName, obsidian::String);
    OBSIDIAN_ARRAY(_blendTargetBindMatrix, agate::Matrix34);
    // Not marked required, unlike the bounds; the identity default leaves positions unchanged when
    // no matrix is supplied.
    OBSIDIAN_FIELD(_meshBindMatrix, agate::Matrix34, agate::Matrix34::identity());
}

} // namespace topaz
