// The node tree records: a tree lists its nodes, linked by first child and next sibling.
#pragma once

#include "math/Matrix34.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "modeldata/Resource.h"

namespace topaz {

class Mesh;
class Node;

class Tree : public Resource {
    OBSIDIAN_RECORD(Tree, Resource)
public:
    // The first node of _node whose _fullName equals name, or null.
    Node* findNode(const char* name) const;
    u32 getNodeNumber() const { return u32(_node.getArraySize()); }
    Node* getNode(u32 i) const;

    u32 _blendTargetNumber;
    obsidian::ObjectVector _node; // of Node, owned; element 0 is the root
};

class Node : public Resource {
    OBSIDIAN_RECORD(Node, Resource)
public:
    Mesh* _mesh;     // plain links, all four
    Node* _parent;
    Node* _child;
    Node* _sibling;
    s32 _blendIndex; // joint slot, -1 for no joint
    agate::Vector3 _scale;
    agate::Vector3 _rotation;
    agate::Quaternion _quaternion;
    agate::Vector3 _translation;
    agate::Matrix34 _mtxLocal; // the identity until a stream fills them
    agate::Matrix34 _mtxWorld;
    agate::Matrix34 _mtxWorldInv;
};

} // namespace topaz
