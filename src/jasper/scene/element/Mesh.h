// The mesh: an ordered list of shapes sharing one world matrix and one set of mesh shader parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "jasper/scene/parameters/MeshParameters.h"
#include "jasper/sync/DelayDeleteObject.h"

namespace jasper::scene::parameters {
// Declares a mesh that owns its shapes and keeps its world matrix inside its shader parameters, so
// that both travel together. Callers fill it with addShape, run setup once the materials are in
// place, and afterwards use reselectShaders for shader changes. The bounds getters return what the
// last computeBounds left, zeros before that.
class SceneParameters;
}

namespace jasper::scene::element {

class Shape;

class Mesh : public sync::DelayDeleteObject {
public:
    static constexpr std::uint32_t kTypeTag = 0x434D6573;

    Mesh();
    ~Mesh() override;

    virtual void selectShaders(parameters::SceneParameters* parameters, bool updateFormats);
    virtual std::uint32_t getTypeTag() const { return kTypeTag; }
    // Compares the virtual tag instead of using a C++ cast; null gives false.
    static bool isMesh(const Mesh* object) { return object != nullptr && object->getTypeTag() == kTypeTag; }

    void addShape(Shape* shape);
    // Sets capacity only; getShapeNumber still counts the shapes really added.
    void reserveShapes(std::uint32_t count) { _pShapeArray.reserve(count); }
    std::uint32_t getShapeNumber() const { return std::uint32_t(_pShapeArray.size()); }
    // An index past the end gives null without logging, so callers have to test the result.
    Shape* getShape(std::uint32_t index) const { return index < _pShapeArray.size() ? _pShapeArray[index] : nullptr; }

    void setWorldMatrix(const agate::Matrix34& matrix) { _parameters.getWorldMatrix().set(matrix); }
    sync::SyncValueTemplateUnsafe<agate::Matrix34>& getWorldMatrix() { return _parameters.getWorldMatrix(); }
    const sync::SyncValueTemplateUnsafe<agate::Matrix34>& getWorldMatrix() const
    {
        // Reaches the same accessor as the overload above; the const return type keeps callers
        // from writing through it.
        return const_cast<Mesh*>(this)->_parameters.getWorldMatrix();
    }
    parameters::MeshParameters& getParameters() { return _parameters; }

    void setup(parameters::SceneParameters* parameters);
    void reselectShaders(parameters::SceneParameters* parameters);
    void initialize();
    // Gathers the declared usage of every material into the parameters.
    void updateRequirements();
    // Draw side: the current usage of every material into the masks.
    void refreshRequirements();
    void computeBounds();

    const float* getBoundingSphere() const { return _boundingSphere; }
    const float* getBoundingBoxCenter() const { return _boundingBoxCenter; }
    const float* getBoundingBoxSize() const { return _boundingBoxSize; }
    std::uint16_t getSortId() const { return _sortId; }

private:
    parameters::MeshParameters _parameters;
    // Owning pointers: the destructor passes each one to deleteLater, so a shape must not be added
    // to two meshes.
    std::vector<Shape*> _pShapeArray;
    // Centre in the first three elements, radius in the fourth.
    float _boundingSphere[4] = {};
    float _boundingBoxCenter[3] = {};
    float _boundingBoxSize[3] = {};
    // Has no initializer here; the constructor sets it from the shared counter.
    std::uint16_t _sortId;
};

} // namespace jasper::scene::element
