// The framework's meshes and shapes: which shader set a mesh selects with, per-pass local materials of a shape.
#pragma once

#include <cstdint>
#include <map>

#include "jasper/sync/SwapSync.h"
#include "math/Matrix44.h"
#include "shading/BillBoardShape.h"
#include "shading/GeometryShape.h"
#include "shading/Mesh.h"
#include "shading/SkinningShape.h"

namespace jasper::scene::parameters {
class SceneParameters;
}
namespace zircon::scene {
struct SubScene;
}

namespace zircon::cjasper {

class LocalMaterial;

// The shading layer's mesh fields under the names the framework uses:
// _projectionA is the shadow matrix, _projectionB the light-map matrix,
// _use2DSelector the second shader set, _followEnvironment whether scene
// units may change the mesh, _environmentKey/_environmentMask the render
// flags and their mask, _environmentKey2 the shadow level.
class Mesh : public onyx::cjasper::Mesh {
public:
    static constexpr std::uint32_t kTypeCode = 0x5A4D7368; // "ZMsh"
    static Mesh* create() { return new Mesh; }

    std::uint32_t getShadingTag() const override { return kTypeCode; }
    std::uint32_t getTypeCode() const { return kTypeCode; }
    // Selects with the framework's 2D or 3D selector and restores the current one.
    void selectShaders(jasper::scene::parameters::SceneParameters* parameters, bool updateFormats) override;
    // Each framework shape's local material for (pass id, sub-scene), with this mesh's selector current.
    virtual void updateLocalMaterials(std::uint32_t passId, const scene::SubScene& subScene);

    void setShadowMatrix(const float m[16]);
    void setLightMapMatrix(const float m[16]);
    const agate::Matrix44& getShadowMatrix() { return *_projectionA.get(); }
    const agate::Matrix44& getLightMapMatrix() { return *_projectionB.get(); }

    bool needsFlagUpdate(std::uint32_t flags, std::uint32_t level) const;
    void setRenderFlags(std::uint32_t flags, std::uint32_t level)
    {
        _environmentKey = flags;
        _environmentKey2 = level;
    }
    std::uint32_t getRenderFlags() const { return _environmentKey; }
    std::uint32_t getShadowLevel() const { return _environmentKey2; }
    std::uint32_t getRenderFlagMask() const { return _environmentMask; }
    void setAcceptsUnitFlags(std::uint8_t on) { _followEnvironment = on != 0; }
    void setAlternateShaderSet(std::uint8_t on)
    {
        _use2DSelector = on != 0;
        _environmentMask = 1;
    }
    bool usesAlternateShaderSet() const { return _use2DSelector; }
};

// The per-pass local materials every framework shape carries.
class ShapeExpansion {
public:
    using Table = std::map<std::uint32_t, LocalMaterial*>;

    ShapeExpansion() = default;
    virtual ~ShapeExpansion();
    ShapeExpansion(const ShapeExpansion&) = delete;
    ShapeExpansion& operator=(const ShapeExpansion&) = delete;

    static std::uint32_t makeKey(std::uint32_t passId, std::uint32_t passValue) { return (passId << 16) | passValue; }
    void updateLocalMaterial(jasper::scene::element::Shape* shape, std::uint32_t passId,
                             const scene::SubScene& subScene);
    // Draw side: binds the local material of the key; nothing when there is none.
    // Returns whether one was bound.
    bool applyLocalMaterial(std::uint32_t pass, std::uint32_t passValue);
    // Draw side: the shape's material states, then the local material's shaders
    // in place of the material's, then the batch. False (nothing drawn) when the
    // key has no usable local material or the shape draws itself another way.
    bool drawWithLocalMaterial(jasper::scene::element::Shape* shape, std::uint32_t pass, std::uint32_t passValue);
    const Table& getUpdateTable() { return _localMaterials.getUpdate(); }
    const Table& getDrawTable() { return _localMaterials.getDraw(); }

private:
    jasper::sync::SwapSyncTemplate<Table> _localMaterials;
    jasper::scene::element::Material* _material = nullptr;
};

class GeometryShape : public onyx::cjasper::GeometryShape, public ShapeExpansion {
public:
    static constexpr std::uint32_t kTypeCode = 0x5A47656F; // "ZGeo"
    explicit GeometryShape(bool flag = false) : onyx::cjasper::GeometryShape(flag) {}
    std::uint32_t getShadingTag() const override { return kTypeCode; }
};

class SkinningShape : public onyx::cjasper::SkinningShape, public ShapeExpansion {
public:
    static constexpr std::uint32_t kTypeCode = 0x5A536B6E; // "ZSkn"
    explicit SkinningShape(bool flag = false) : onyx::cjasper::SkinningShape(flag) {}
    std::uint32_t getShadingTag() const override { return kTypeCode; }
};

class BillBoardShape : public onyx::cjasper::BillBoardShape, public ShapeExpansion {
public:
    static constexpr std::uint32_t kTypeCode = 0x5A42426F; // "ZBBo"
    std::uint32_t getShadingTag() const override { return kTypeCode; }
};

std::uint32_t getTypeCode(const jasper::scene::element::Shape* shape);
bool isFrameworkMesh(const jasper::scene::element::Mesh* mesh);
bool isFrameworkGeometryShape(const jasper::scene::element::Shape* shape);
bool isFrameworkSkinningShape(const jasper::scene::element::Shape* shape);
bool isFrameworkBillBoardShape(const jasper::scene::element::Shape* shape);
ShapeExpansion* getShapeExpansion(jasper::scene::element::Shape* shape);

} // namespace zircon::cjasper
