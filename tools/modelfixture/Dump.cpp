// The dump tool's text: a model file's chunks, then its records with the fields the loaders read.
#include "ModelFixture.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"

namespace modelfixture {

namespace {

// Turns the bytes of a model file into plain text, one line per chunk or record, by reading the
// same bytes twice: first as a bare chunk table, then as a loaded database. Record lines come out
// grouped by type, each group walked by one template that hands its records to a lambda, and all
// text is appended to a single string through one printf-style helper. A failed read ends the text
// with an "error:" line, after whatever was already written.
void line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The format attribute sits on a separate declaration because GCC rejects it after the declarator
// of a definition. Its 2 and 3 are the 1-based positions of the format and of the first variable
// argument, so the compiler checks the arguments of each call.
void line(std::string& out, const char* format, ...)
{
    // vsnprintf cuts a longer line to 1023 characters plus the terminator. The newline is appended
    // separately, so even a cut line ends properly.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += text;
    out += '\n';
}

// Skips entries for which getAs gives null, so a group can print fewer lines than its array has
// entries.
template <class R, class F>
void each(const obsidian::ObjectVector& v, F f)
{
    for (obsidian::s32 i = 0; i < v.getArraySize(); ++i)
        if (const R* r = v.getAs<R>(i))
            f(*r);
}

} // namespace

std::string dumpModel(const Bytes& file)
{
    std::string out;
    topaz::ChunkHeader header;
    if (!header.createFromMemory(file.data(), std::uint32_t(file.size()), false)) {
        line(out, "error: not a model file");
        return out;
    }
    // Variable arguments carry no type information, so numbers are cast to exactly what %u or %d
    // expects, whatever width the getter or field has.
    line(out, "chunks %u", unsigned(header.getChunkNumber()));
    for (std::uint32_t i = 0; i < header.getChunkNumber(); ++i) {
        const topaz::ChunkEntry* e = header.getChunk(i);
        line(out, "chunk %u %s offset %u size %u", unsigned(i), e->getName(), unsigned(e->getOffset()),
             unsigned(e->getSize()));
    }
    // The chunk lines are already in the text here, so a file with a readable table but no
    // loadable database still shows its chunks.
    topaz::Database* db = topaz::Database::createFromMemory(file.data(), std::uint32_t(file.size()), false);
    if (db == nullptr) {
        line(out, "error: the database does not load");
        return out;
    }
    line(out, "database %s", db->getFullName());
    each<topaz::Image>(db->_image, [&](const topaz::Image& r) {
        line(out, "image %s file %s chunk %s %ux%u levels %u size %u", r.getFullName(), r._fileName.c_str(),
             r._chunkFileName.c_str(), unsigned(r._width), unsigned(r._height), unsigned(r._maxMipmapLevel),
             unsigned(r._dataSize));
    });
    // A texture without an image prints "-", as %s must not be given a null pointer.
    each<topaz::Texture>(db->_texture, [&](const topaz::Texture& r) {
        line(out, "texture %s image %s type %s wrap %u %u filter %u %u %u", r.getFullName(),
             r._image != nullptr ? r._image->getFullName() : "-", r._textureType.c_str(), unsigned(r._wrapU),
             unsigned(r._wrapV), unsigned(r._minFilter), unsigned(r._magFilter), unsigned(r._mipFilter));
    });
    each<topaz::State>(db->_state, [&](const topaz::State& r) {
        line(out, "state %s shader %s lighting %s fill %u cull %u textures %d", r.getFullName(), r._shaderName.c_str(),
             r._lighting.c_str(), unsigned(r._fillType), unsigned(r._cullMode), int(r._texture.getArraySize()));
    });
    each<topaz::VertexDeclaration>(db->_vertexDeclaration, [&](const topaz::VertexDeclaration& r) {
        // The element count varies, so the list is built first. Each entry brings its own leading
        // space, hence "elements%s": values 1, 2 and 0 print as "elements 1/2/0".
        std::string elements;
        for (std::uint32_t i = 0; i < r.getElementNumber(); ++i) {
            const topaz::VertexElement* e = r.getElement(i);
            elements += " " + std::to_string(e->_semantics) + "/" + std::to_string(e->_elementType) + "/" +
                        std::to_string(e->_index);
        }
        line(out, "declaration %s size %d elements%s", r.getFullName(), int(r.getVertexSize()), elements.c_str());
    });
    each<topaz::VertexBuffer>(db->_vertexBuffer, [&](const topaz::VertexBuffer& r) {
        line(out, "vertexbuffer %s chunk %s size %u stride %u vertices %u billboard %u", r.getFullName(),
             r._chunkFileName.c_str(), unsigned(r._dataSize), unsigned(r._stride), unsigned(r._vertexNumber),
             unsigned(r._billboardType));
    });
    each<topaz::IndexBuffer>(db->_indexBuffer, [&](const topaz::IndexBuffer& r) {
        line(out, "indexbuffer %s chunk %s indices %u", r.getFullName(), r._chunkFileName.c_str(),
             unsigned(r._indexNumber));
    });
    // Indices print as start+count but vertices as first..last: "6+12" is twelve indices from 6,
    // while "6..12" names both end values.
    each<topaz::Batch>(db->_batch, [&](const topaz::Batch& r) {
        line(out, "batch %s primitive %u indices %u+%u vertices %u..%u", r.getFullName(), unsigned(r._primitiveType),
             unsigned(r._indexStart), unsigned(r._indexNumber), unsigned(r._startNumber), unsigned(r._endNumber));
    });
    each<topaz::Mesh>(db->_mesh, [&](const topaz::Mesh& m) {
        line(out, "mesh %s shapes %u", m.getFullName(), unsigned(m.getShapeNumber()));
        for (std::uint32_t i = 0; i < m.getShapeNumber(); ++i) {
            const topaz::Shape* s = m.getShape(i);
            std::string targets;
            for (obsidian::s32 j = 0; j < s->_blendTargetName.getCount(); ++j)
                targets += std::string(" ") + s->_blendTargetName[j].c_str();
            line(out, "  shape %s state %s batch %s flag 0x%x targets%s", s->getFullName(), s->_state->getFullName(),
                 s->_batch->getFullName(), unsigned(s->_flag), targets.c_str());
        }
    });
    // The joint count is read from _blendTargetNumber. A node's own joint prints signed, so a
    // negative index stays readable.
    each<topaz::Tree>(db->_tree, [&](const topaz::Tree& t) {
        line(out, "tree %s joints %u nodes %u", t.getFullName(), unsigned(t._blendTargetNumber),
             unsigned(t.getNodeNumber()));
        for (std::uint32_t i = 0; i < t.getNodeNumber(); ++i) {
            const topaz::Node* n = t.getNode(i);
            line(out, "  node %s parent %s mesh %s joint %d", n->getFullName(),
                 n->_parent != nullptr ? n->_parent->getFullName() : "-", n->_mesh != nullptr ? n->_mesh->getFullName() : "-",
                 int(n->_blendIndex));
        }
    });
    // Records and their names are read through db, so it is released only after the last group.
    // The returned string holds its own copies.
    db->release();
    return out;
}

} // namespace modelfixture
