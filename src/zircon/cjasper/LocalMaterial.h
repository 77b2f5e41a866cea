// A shape's shaders for one sub-scene pass, selected apart from its material and changed only at the sync point.
#pragma once

#include <cstdint>

#include "jasper/command/ShaderCommand.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"

namespace jasper::resource {
// Keeps the shaders of one shape for one pass apart from the shape's material. The object is its
// own sync entry: changes collect in a swapped pair of states, and sync carries them into the two
// commands that draw binds. Call initialize once, then reselect when the selection may have
// changed.
class Shader;
class ShaderFormat;
} // namespace jasper::resource
namespace jasper::scene::element {
class Material;
class Mesh;
class Shape;
} // namespace jasper::scene::element

namespace zircon::cjasper {

class LocalMaterial : public jasper::sync::ISyncObject {
public:
    static constexpr std::uint32_t kClassTag = 0x6C4D6174;

    // Changes waiting for the sync point. A non-null shader here carries a counted reference; null
    // means that side has no replacement waiting.
    struct NextState {
        std::uint8_t queued = 0;
        std::uint8_t vertexChanged = 0;
        std::uint8_t pixelChanged = 0;
        jasper::resource::Shader* vertexShader = nullptr;
        jasper::resource::Shader* pixelShader = nullptr;
        std::uint32_t vertexArgument = 0;
        std::uint32_t pixelArgument = 0;
    };

    explicit LocalMaterial(jasper::scene::element::Material* material);
    ~LocalMaterial() override;
    // A copy would hold the same pending shaders without references of its own, and both
    // destructors would release them.
    LocalMaterial(const LocalMaterial&) = delete;
    LocalMaterial& operator=(const LocalMaterial&) = delete;

    void sync() override;
    virtual std::uint32_t getClassTag() const { return kClassTag; }

    void setVertexShaderFormat(jasper::resource::ShaderFormat* format);
    void setPixelShaderFormat(jasper::resource::ShaderFormat* format);
    void setVertexShader(jasper::resource::Shader* shader, std::uint32_t argument);
    void setPixelShader(jasper::resource::Shader* shader, std::uint32_t argument);
    void requestReapply();
    void draw();
    // Compares identity only: two sub-scenes with equal contents are still different passes.
    bool isForPass(std::uintptr_t pass) const { return _pass == pass; }
    // The pass is the identity of the sub-scene the set is selected for (its address; 0 for none).
    void initialize(jasper::scene::element::Shape* shape, std::uintptr_t pass);
    void reselect(std::uintptr_t pass);

    // Still false right after initialize; it turns true at the sync that brings in the first
    // shader.
    bool hasShaders() const { return _hasShaders; }
    jasper::scene::element::Shape* getParentShape() const { return _parentShape; }
    const jasper::command::ShaderCommand& getVertexCommand() const { return _vertex; }
    const jasper::command::ShaderCommand& getPixelCommand() const { return _pixel; }
    const NextState& getUpdateState() { return _next.getUpdate(); }

private:
    void queue(NextState& s);
    void setShader(bool vertex, jasper::resource::Shader* shader, std::uint32_t argument);
    void syncSide(NextState& s, bool vertex, bool& changed);

    std::uintptr_t _pass = 0;
    jasper::command::ShaderCommand _vertex;
    jasper::command::ShaderCommand _pixel;
    jasper::scene::element::Mesh* _mesh = nullptr;
    jasper::scene::element::Shape* _parentShape = nullptr;
    // The arguments last applied, taken from the state at sync and not when a setter is called.
    std::uint32_t _vertexArgument = 0;
    std::uint32_t _pixelArgument = 0;
    jasper::sync::SwapSyncTemplate<NextState> _next;
    bool _hasShaders = false;
    jasper::scene::element::Material* _material;
};

} // namespace zircon::cjasper
