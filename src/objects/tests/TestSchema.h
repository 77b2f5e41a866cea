// A small schema covering every field kind.
#pragma once

#include "objects/Schema.h"

#include <string>
#include <vector>

namespace demo {

OBSIDIAN_LIBRARY(Libdemo, "demo", 0x20240101, 0x20240101, 0x20240101)

// What the lifecycle hooks saw, in order.
std::vector<std::string>& events();

class Node : public obsidian::Object {
    OBSIDIAN_RECORD(Node, obsidian::Object)
public:
    void initialize() override;
    void finalize() override;
    void copyFrom(const obsidian::Object* source) override;

    obsidian::s32 _id;
    obsidian::u32 _flags;
    obsidian::s16 _small;
    obsidian::u16 _port;
    float _weight;
    bool _visible;
    obsidian::String _name;
    obsidian::Vector<obsidian::u8> _bytes;
    obsidian::Vector<obsidian::String> _tags;
    Node* _parent;              // plain link
    Node* _payload;             // owned
    obsidian::ObjectVector _children; // owned
    obsidian::ObjectVector _links;    // plain links
    class Other* _other;              // plain link to a class that links back

    int cache = 0; // not reflected: copyFrom carries it
};

enum class Blend : obsidian::s32 { kBLEND_NONE, kBLEND_ADD, kBLEND_ENUM_MAX };
inline constexpr const char* kBlendNames[] = {"kBLEND_NONE", "kBLEND_ADD", nullptr};

class Leaf : public Node {
    OBSIDIAN_RECORD(Leaf, Node)
public:
    obsidian::s32 _depth;
    Blend _blend;
};

// Another class of the same namespace with a member named like one of Node's.
class Other : public obsidian::Object {
    OBSIDIAN_RECORD(Other, obsidian::Object)
public:
    obsidian::s32 _id;
    Node* _node;
};

} // namespace demo

OBSIDIAN_ENUM_FIELD_TYPE(demo::Blend, "demo::Blend", demo::Libdemo, demo::kBlendNames)
