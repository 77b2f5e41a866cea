// The 2D script library's meshes of one frame (every vertex layout, 2D and 3D) drawn as scene-graph meshes.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace quill {
struct QlkGraphicsContext;
struct QlkMeshRecord;
class PrimitiveRegister;
} // namespace quill
namespace jasper::resource {
class PrimitiveBatch;
class Shader;
class ShaderFormat;
class State;
class Texture;
class VertexBuffer;
class VertexDeclaration;
} // namespace jasper::resource
namespace jasper::scene::element {
class BBSharedBuffers;
class BillBoardShape;
class GeometryShape;
class Material;
class Mesh;
} // namespace jasper::scene::element

namespace glb {

class SceneHandle;

class QuillMeshDraw {
public:
    // Room for bufferSize bytes of the register's vertices and meshCount meshes a frame, and
    // for billboardCount billboards sharing particleCount particles a frame.
    QuillMeshDraw(std::uint32_t bufferSize, std::uint32_t meshCount, std::uint32_t billboardCount = 0,
                  std::uint32_t particleCount = 0);
    ~QuillMeshDraw();
    QuillMeshDraw(const QuillMeshDraw&) = delete;
    QuillMeshDraw& operator=(const QuillMeshDraw&) = delete;

    // The scene's shader behind one of the numbers that the register's shader pairs hold.
    void setShader(std::uint32_t number, jasper::resource::Shader* shader, jasper::resource::ShaderFormat* format);
    // The texture behind one of the library's texture handles.
    void setTexture(std::uint32_t handle, jasper::resource::Texture* texture);

    // Gives the draw list's meshes to the scene, 2D ones as screen shapes, 3D ones and
    // billboards with their world matrix, and clears the draw list; the number of meshes
    // given. A mesh is left out when its shaders are unknown, its vertices lie outside the
    // register's buffer, or the frame has no mesh of its kind left; a billboard draws only
    // the whole groups of particles that the frame's particles still hold.
    std::uint32_t draw(quill::QlkGraphicsContext& context, const quill::PrimitiveRegister& primitives,
                       SceneHandle* scene);

    jasper::scene::element::Mesh* getMesh(std::uint32_t i) const { return i < _entries.size() ? _entries[i].mesh : nullptr; }
    jasper::scene::element::BillBoardShape* getBillBoard(std::uint32_t i) const
    {
        return i < _billboards.size() ? _billboards[i].billboard : nullptr;
    }

private:
    struct Shaders {
        jasper::resource::Shader* shader = nullptr;
        jasper::resource::ShaderFormat* format = nullptr;
    };
    struct Entry {
        jasper::scene::element::Mesh* mesh = nullptr;
        jasper::scene::element::GeometryShape* shape = nullptr;
        jasper::resource::PrimitiveBatch* batch = nullptr;
        jasper::resource::State* state = nullptr;
        jasper::scene::element::BillBoardShape* billboard = nullptr;  // billboards only, without shape and batch
        std::uint32_t vertexShader = 0, pixelShader = 0;  // the numbers the material holds now
        bool shadersSet = false;
    };
    bool fill(Entry& entry, const quill::QlkMeshRecord& record);
    bool fillBillBoard(Entry& entry, const quill::QlkMeshRecord& record);
    // The record's material state and shaders into the entry's state and material; false when
    // the scene does not have the shaders.
    bool applyMaterial(Entry& entry, jasper::scene::element::Material* material, const quill::QlkMeshRecord& record);

    std::uint32_t _bufferSize;
    jasper::resource::VertexBuffer* _vertexBuffer = nullptr;
    jasper::resource::VertexDeclaration* _declarations[3] = {};  // position-colour, with texture, with normal
    std::vector<Entry> _entries;
    std::vector<Entry> _billboards;
    jasper::scene::element::BBSharedBuffers* _particles = nullptr;
    std::map<std::uint32_t, Shaders> _shaders;
    std::map<std::uint32_t, jasper::resource::Texture*> _textures;
};

} // namespace glb
