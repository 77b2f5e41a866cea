// The library object "topaz" and the registration of every record class with the object system.
#include "modeldata/Libtopaz.h"

#include "math/Fields.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"

namespace topaz {

OBSIDIAN_DEFINE_LIBRARY(Libtopaz)

Libtopaz* getLibrary() { return Libtopaz::get(); }

bool ensureClasses()
{
    if (obsidian::ObjectSystem::getInstance() == nullptr)
        return false;
    agate::ensureFieldClasses();
    // A class that links records of others makes them too; the list names
    // every one so that none depends on being reached that way.
    obsidian::ClassObject* classes[] = {
        Resource::ensureClass(),          Variant::ensureClass(),  Parameter::ensureClass(),
        File::ensureClass(),              Image::ensureClass(),    Texture::ensureClass(),
        State::ensureClass(),             VertexElement::ensureClass(), VertexDeclaration::ensureClass(),
        VertexBuffer::ensureClass(),      IndexBuffer::ensureClass(),   Batch::ensureClass(),
        Mesh::ensureClass(),              Shape::ensureClass(),    Node::ensureClass(),
        Tree::ensureClass(),              Database::ensureClass(),
    };
    for (obsidian::ClassObject* c : classes)
        if (c == nullptr)
            return false;
    return true;
}

} // namespace topaz
