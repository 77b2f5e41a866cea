// The test schema's generated part, written with the schema macros.
#include "TestSchema.h"

namespace demo {

// The log is made on the first call, so it is usable however early a hook runs. It is shared by
// all callers and keeps growing until one of them clears it.
std::vector<std::string>& events()
{
    static std::vector<std::string> log;
    return log;
}

OBSIDIAN_DEFINE_LIBRARY(Libdemo)

OBSIDIAN_DEFINE_RECORD(demo, Node, Libdemo)
{
    // The third argument is the value a new object starts with.
    OBSIDIAN_FIELD(_id, s32, 7);
    OBSIDIAN_FIELD(_flags, u32, 0x80u);
    OBSIDIAN_FIELD(_small, s16, -3);
    OBSIDIAN_FIELD(_port, u16, 8080);
    OBSIDIAN_FIELD(_weight, float, 1.5f);
    OBSIDIAN_FIELD(_visible, bool, true);
    OBSIDIAN_FIELD_REQUIRED(_name, String, "node");
    OBSIDIAN_ARRAY(_bytes, u8);
    OBSIDIAN_ARRAY(_tags, obsidian::String);
    // The last argument tells an owned reference (true) from a plain link (false).
    OBSIDIAN_REFERENCE(_parent, Node, false);
    OBSIDIAN_REFERENCE(_payload, Node, true);
    OBSIDIAN_REFERENCE_ARRAY(_children, Node, true, true);
    OBSIDIAN_REFERENCE_ARRAY(_links, Node, false, false);
    OBSIDIAN_REFERENCE(_other, Other, false);
}

void Node::initialize() { events().push_back("initialize " + std::string(getClass()->getName())); }
void Node::finalize() { events().push_back("finalize " + std::to_string(_id)); }

void Node::copyFrom(const obsidian::Object* source)
{
    events().push_back("copyFrom");
    // The kind check makes the cast valid; a Leaf passes as well, being derived from Node. A null
    // source or one of another class leaves cache as it was.
    if (source != nullptr && source->isKindOf(Node::ensureClass()))
        cache = static_cast<const Node*>(source)->cache;
}

OBSIDIAN_DEFINE_RECORD(demo, Leaf, Libdemo)
{
    OBSIDIAN_FIELD(_depth, s32, 3);
    OBSIDIAN_FIELD(_blend, Blend, Blend::kBLEND_ADD);
}

OBSIDIAN_DEFINE_RECORD(demo, Other, Libdemo)
{
    // Shares its name with Node's _id but has another default, so a mix-up of the two fields would
    // show.
    OBSIDIAN_FIELD(_id, s32, -1);
    OBSIDIAN_REFERENCE(_node, Node, false);
}

} // namespace demo
