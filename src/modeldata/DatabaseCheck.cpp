// The model database's record check: every link, count and index that the scene builders follow.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "basalt/LoggerList.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"

namespace topaz {

namespace {

// Tests the restored records so that the scene builders can follow their links without testing
// them again. checkRecords() walks the database's lists and hands each record to a helper; the
// helpers nest, from tree to mesh to batch to vertex buffer, so records reached only through a
// link are tested as well. Each helper reports through fail(), whose constant false becomes the
// result. Nothing is changed, and chunk bytes are not read, only the sizes and counts in the
// records.
bool fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool fail(const char* format, ...)
{
    char text[1024];
    // The prefix takes 46 characters, so n is 46 and the message gets the space behind it.
    int n = std::snprintf(text, sizeof text, "[oreModelFileFormat] Database::checkRecords() ");
    va_list args;
    va_start(args, format);
    // Two bytes are held back for the newline and the NUL. With n at 46 the limit is 976, so at
    // most 975 characters follow, the newline lands no later than index 1,021 and the NUL at
    // 1,022.
    std::vsnprintf(text + n, sizeof text - std::size_t(n) - 2, format, args);
    va_end(args);
    std::size_t end = std::strlen(text);
    text[end] = '\n';
    text[end + 1] = 0;
    oreUtil::logError(text);
    return false;
}

// The result may be null, so callers test it before use.
template <class R>
R* at(const obsidian::ObjectVector& v, obsidian::s32 i)
{
    return v.getAs<R>(i);
}

bool checkParameters(const Resource& r)
{
    // The loop goes on after a fault, so each parameter without a value gets its own report.
    bool ok = true;
    for (obsidian::s32 i = 0; i < r._userParameter.getArraySize(); ++i) {
        const auto* p = at<Parameter>(r._userParameter, i);
        if (p == nullptr || p->_value == nullptr)
            ok = fail("<%s> user parameter %d has no value.", r.getFullName(), int(i));
    }
    return ok;
}

bool checkVertexBuffer(const VertexBuffer& v)
{
    if (v._vertexDeclaration == nullptr)
        return fail("vertex buffer <%s> has no vertex declaration.", v.getFullName());
    // Only billboards need a stride here: a 24-byte vertex passes with a stride of 24 or more and
    // fails with 20 or 0. Other buffers may have stride 0, which checkBatch() allows for.
    if (v._billboardType != kBT_NONE) {
        // Billboards are read on the CPU, four vertices of _stride bytes a quad.
        const s32 size = v._vertexDeclaration->getVertexSize();
        if (v._stride == 0 || size <= 0 || u32(size) > v._stride)
            return fail("billboard buffer <%s>: stride %u does not hold its vertex.", v.getFullName(),
                        unsigned(v._stride));
    }
    return true;
}

bool checkBatch(const Batch& b)
{
    const VertexBuffer* v = b.getFirstVertexBuffer();
    if (v == nullptr)
        return fail("batch <%s> has no vertex buffer.", b.getFullName());
    // The buffer is tested again for each batch that uses it, because it may be missing from the
    // database's own list; a bad one can therefore be reported several times.
    if (!checkVertexBuffer(*v))
        return false;
    if (b._indexBuffer == nullptr)
        return fail("batch <%s> has no index buffer.", b.getFullName());
    // The sum is made in 64 bits: a start of 4,294,967,295 plus 2 indices would wrap to 1 in 32
    // bits and pass.
    if (std::uint64_t(b._indexStart) + b._indexNumber > b._indexBuffer->_indexNumber)
        return fail("batch <%s>: indices %u + %u past the %u of its index buffer.", b.getFullName(),
                    unsigned(b._indexStart), unsigned(b._indexNumber), unsigned(b._indexBuffer->_indexNumber));
    // Billboard batches stop here, so their _startNumber and _endNumber are not tested.
    if (v->_billboardType != kBT_NONE)
        return true;
    if (b._endNumber < b._startNumber)
        return fail("batch <%s>: vertex range %u to %u.", b.getFullName(), unsigned(b._startNumber),
                    unsigned(b._endNumber));
    // _endNumber is the last vertex used, not one past it: 320 bytes at stride 32 hold 10
    // vertices, so 9 passes and 10 fails. The stride test comes first because it guards the
    // division, and a batch without indices draws on no vertex.
    if (v->_stride != 0 && b._indexNumber != 0 && b._endNumber >= v->_dataSize / v->_stride)
        return fail("batch <%s>: vertex %u past the %u of its buffer.", b.getFullName(), unsigned(b._endNumber),
                    unsigned(v->_dataSize / v->_stride));
    return true;
}

bool checkMesh(const Mesh& m)
{
    bool ok = true;
    for (u32 i = 0; i < m.getShapeNumber(); ++i) {
        const Shape* s = m.getShape(i);
        if (s == nullptr) {
            ok = fail("mesh <%s>: shape %u is missing.", m.getFullName(), unsigned(i));
            continue;
        }
        if (s->_state == nullptr || s->_batch == nullptr)
            ok = fail("shape <%s> has no %s.", s->getFullName(), s->_state == nullptr ? "state" : "batch");
        else
            ok = checkBatch(*s->_batch) && ok; // also when the batch is in no list
        // The cast makes a negative count a huge one, so it fails the same test.
        if (u32(s->_blendTargetName.getCount()) > Shape::kMaxBlendTargets)
            ok = fail("shape <%s> names %d blend targets, at most %u fit.", s->getFullName(),
                      int(s->_blendTargetName.getCount()), unsigned(Shape::kMaxBlendTargets));
    }
    return ok;
}

// Every node reached from the root once, no level deeper than the limit.
bool checkTree(const Tree& t)
{
    // An empty tree is a fault, which lets the walk below start from node 0 without a further
    // test.
    if (t.getNodeNumber() == 0 || t.getNode(0) == nullptr)
        return fail("tree <%s> has no root node.", t.getFullName());
    if (t._blendTargetNumber > Database::kMaxBlendTargets)
        return fail("tree <%s> asks for %u joints, at most %u.", t.getFullName(), unsigned(t._blendTargetNumber),
                    unsigned(Database::kMaxBlendTargets));
    // The set refuses shared nodes as well as loops. Without it a _child or _sibling link back to
    // an earlier node would keep this walk, and any walk after it, running for ever.
    std::unordered_set<const Node*> seen;
    // An explicit stack keeps a very deep tree from using up the call stack before the depth test
    // sees it. The root counts as level 1.
    std::vector<std::pair<const Node*, u32>> stack{{t.getNode(0), 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        // Siblings stay on the same level and only a child adds one, so a long sibling chain is no
        // depth fault. Level 1,024 passes, 1,025 fails.
        for (; node != nullptr; node = node->_sibling) {
            if (!seen.insert(node).second)
                return fail("tree <%s>: node <%s> is reached twice.", t.getFullName(), node->getFullName());
            if (depth > Database::kMaxTreeDepth)
                return fail("tree <%s> is deeper than %u levels.", t.getFullName(), unsigned(Database::kMaxTreeDepth));
            // The first bad mesh ends the walk of this tree.
            if (node->_mesh != nullptr && !checkMesh(*node->_mesh))
                return false;
            if (node->_child != nullptr)
                stack.emplace_back(node->_child, depth + 1);
        }
    }
    return true;
}

} // namespace

bool Database::checkRecords() const
{
    bool ok = true;
    // Null list entries are skipped in this and the following loops; only links inside a record
    // that is present are tested.
    for (obsidian::s32 i = 0; i < _texture.getArraySize(); ++i) {
        const auto* t = at<Texture>(_texture, i);
        if (t != nullptr && t->_image == nullptr)
            ok = fail("texture <%s> has no image.", t->getFullName());
    }
    for (obsidian::s32 i = 0; i < _state.getArraySize(); ++i) {
        const auto* s = at<State>(_state, i);
        if (s == nullptr)
            continue;
        for (const obsidian::ObjectVector* list : {&s->_texture, &s->_textureRef})
            for (obsidian::s32 j = 0; j < list->getArraySize(); ++j)
                if (list->get(j) == nullptr)
                    ok = fail("state <%s>: texture %d is missing.", s->getFullName(), int(j));
        // The helper stands left of && so that it runs, and reports, even when ok is already
        // false. The same order is kept in the loops below.
        ok = checkParameters(*s) && ok;
    }
    for (obsidian::s32 i = 0; i < _vertexDeclaration.getArraySize(); ++i) {
        const auto* d = at<VertexDeclaration>(_vertexDeclaration, i);
        // The null test sits in the loop condition, so a missing declaration simply gives no
        // rounds.
        for (u32 j = 0; d != nullptr && j < d->getElementNumber(); ++j)
            if (d->getElement(j) == nullptr)
                ok = fail("vertex declaration <%s>: element %u is missing.", d->getFullName(), unsigned(j));
    }
    for (obsidian::s32 i = 0; i < _vertexBuffer.getArraySize(); ++i)
        if (const auto* v = at<VertexBuffer>(_vertexBuffer, i))
            ok = checkVertexBuffer(*v) && ok;
    for (obsidian::s32 i = 0; i < _batch.getArraySize(); ++i)
        if (const auto* b = at<Batch>(_batch, i))
            ok = checkBatch(*b) && ok;
    for (obsidian::s32 i = 0; i < _mesh.getArraySize(); ++i)
        if (const auto* m = at<Mesh>(_mesh, i))
            ok = checkMesh(*m) && ok;
    // Index buffers and images have no loop of their own: batches test the first, textures the
    // link to the second.
    for (obsidian::s32 i = 0; i < _tree.getArraySize(); ++i)
        if (const auto* t = at<Tree>(_tree, i))
            ok = checkTree(*t) && ok;
    return ok;
}

} // namespace topaz
