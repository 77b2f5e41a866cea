// The node tree records' fields and the linear name search.
#include "modeldata/Tree.h"

#include <cstring>

#include "math/Fields.h"
#include "modeldata/Batch.h"
#include "modeldata/SchemaFields_c.h"

namespace topaz {

// Declares the stored members of Tree and Node and finds a node by full name. The tree's array
// holds the owning references, while the links between nodes only point, so nodes are valid only
// as long as something owns them.
OBSIDIAN_DEFINE_RECORD(topaz, Tree, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_blendTargetNumber, u32, 0u);
    OBSIDIAN_REFERENCE_ARRAY(_node, Node, true, true);
}

OBSIDIAN_DEFINE_RECORD(topaz, Node, Libtopaz)
{
    TOPAZ_REFERENCE_REQUIRED(_mesh, Mesh);
    // Parent and child point at each other; owning links here would form a reference cycle that
    // keeps both alive.
    TOPAZ_REFERENCE_REQUIRED(_parent, Node);
    TOPAZ_REFERENCE_REQUIRED(_child, Node);
    TOPAZ_REFERENCE_REQUIRED(_sibling, Node);
    OBSIDIAN_FIELD_REQUIRED(_blendIndex, s32, -1);
    OBSIDIAN_FIELD_REQUIRED(_scale, agate::Vector3, 1.0f, 1.0f, 1.0f);
    OBSIDIAN_FIELD_REQUIRED(_rotation, agate::Vector3, 0.0f, 0.0f, 0.0f);
    // The identity rotation, with the scalar part last.
    OBSIDIAN_FIELD_REQUIRED(_quaternion, agate::Quaternion, 0.0f, 0.0f, 0.0f, 1.0f);
    OBSIDIAN_FIELD_REQUIRED(_translation, agate::Vector3, 0.0f, 0.0f, 0.0f);
    OBSIDIAN_FIELD_REQUIRED(_mtxLocal, agate::Matrix34, agate::Matrix34::identity());
    OBSIDIAN_FIELD_REQUIRED(_mtxWorld, agate::Matrix34, agate::Matrix34::identity());
    OBSIDIAN_FIELD_REQUIRED(_mtxWorldInv, agate::Matrix34, agate::Matrix34::identity());
}

Node* Tree::getNode(u32 i) const { return _node.getAs<Node>(obsidian::s32(i)); }

Node* Tree::findNode(const char* name) const
{
    // strcmp must not receive a null pointer, so a null name is replaced before the loop.
    if (name == nullptr)
        name = "";
    for (u32 i = 0; i < getNodeNumber(); ++i) {
        Node* n = getNode(i);
        if (n != nullptr && std::strcmp(n->_fullName.c_str(), name) == 0)
            return n;
    }
    return nullptr;
}

} // namespace topaz
