// The math library's library object and the registration of its field-type classes.
#include "math/Fields.h"

namespace agate {

OBSIDIAN_DEFINE_LIBRARY(Libagate)

void ensureFieldClasses()
{
    obsidian::PrimitiveField<Vector3>::ensureClass();
    obsidian::PrimitiveField<Vector4>::ensureClass();
    obsidian::PrimitiveField<Matrix34>::ensureClass();
    obsidian::ArrayField<Matrix34>::ensureClass();
    obsidian::PrimitiveField<Quaternion>::ensureClass();
}

namespace {
// Registers the field types with the library when the object system starts.
class FieldTypesRegister : public obsidian::SelfRegister {
public:
    FieldTypesRegister()
    {
        if (obsidian::ObjectSystem::getInstance() != nullptr)
            ensureFieldClasses();
    }
    void registerSelf() override { ensureFieldClasses(); }
};
FieldTypesRegister g_fieldTypesRegister;
} // namespace

} // namespace agate
