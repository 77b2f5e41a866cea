// The mesh: shader choice for every shape's material, requirements, bounds, and ownership of the shapes.
#include "jasper/scene/element/Mesh.h"

#include <cmath>

#include "basalt/CheckReport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"

namespace jasper::scene::element {

namespace {

// Binds a mesh's materials to shaders and folds what those materials need into the mesh's
// parameters. setup runs the whole chain: selectShaders picks a vertex and a pixel shader per
// material, then initialize gathers usage and readies the shapes. Later shader changes come
// through reselectShaders, or through the hook the constructor hands to Material, which ends in
// refreshRequirements. Shapes are held by raw pointer and released by the destructor. Bounds are
// computed on request from the shapes' own boxes.
constexpr const char* kSourcePath = "src/jasper/scene/element/Mesh";
std::uint16_t s_sortCounter = 0;

void failedCheck(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, kSourcePath, line);
}

// Matches the callback form Material expects, so a plain function forwards to the member; a null
// mesh is ignored.
void refreshOwner(Mesh* mesh)
{
    if (mesh != nullptr)
        mesh->refreshRequirements();
}

} // namespace

// The initializer takes the current counter before the body advances it, so the first mesh gets 0.
// The hook is one function with no instance data, so setting it again for each mesh changes
// nothing.
Mesh::Mesh() : _sortId(s_sortCounter)
{
    // Wraps within 0 to 4095: after 4095 the next value is (4095 + 1) % 4096 = 0. Sort ids
    // therefore repeat once 4096 meshes have been made and cannot serve as unique keys.
    s_sortCounter = std::uint16_t((s_sortCounter + 1) % 4096);
    Material::setRequirementUpdate(&refreshOwner);
}

Mesh::~Mesh()
{
    // Iterates by reference so that clearing the pointer clears the array slot and not a copy.
    for (Shape*& shape : _pShapeArray) {
        if (shape != nullptr)
            shape->deleteLater();
        shape = nullptr;
    }
}

// Takes ownership of the shape and links it back to this mesh. Shapes keep the order of the calls,
// and that order is the index getShape uses.
void Mesh::addShape(Shape* shape)
{
    if (shape == nullptr) {
        failedCheck("invalid argument.", "pshape", 92);
        return; // a null shape is not kept
    }
    _pShapeArray.push_back(shape);
    shape->setMesh(this);
}

// Does nothing without a selector. With updateFormats set, each material also takes over the
// formats of the chosen shaders; without it, just the shaders are exchanged. Failed checks are
// logged and do not stop the loop.
void Mesh::selectShaders(parameters::SceneParameters*, bool updateFormats)
{
    resource::ResourceManager* manager = resource::ResourceManager::getInstance();
    resource::ShaderSelector* selector = manager != nullptr ? manager->getShaderSelector() : nullptr;
    if (selector == nullptr)
        return;
    for (Shape* shape : _pShapeArray) {
        Material* material = shape != nullptr ? shape->getMaterial() : nullptr;
        if (material == nullptr)
            continue;
        resource::State* state = material->getState();
        resource::Shader* vertex = selector->selectVertexShader(state, shape, material);
        if (vertex == nullptr)
            failedCheck("Shader was not selected.", "pshader", 141);
        else if (!vertex->isVertexShader())
            failedCheck("worng shader type.", "pshader->isVertexShader()", 142);
        // The format is read from the shader, so this needs a non-null result, while the setter
        // below is given the selection even when it is null.
        if (updateFormats && vertex != nullptr)
            material->setVertexShaderFormat(vertex->getFormat());
        material->setVertexShader(vertex, 0);

        resource::Shader* pixel = selector->selectPixelShader(state, shape, material);
        if (pixel == nullptr)
            failedCheck("Shader was not selected.", "pshader", 152);
        else if (pixel->isVertexShader())
            failedCheck("wrong shader type.", "!pshader->isVertexShader()", 153);
        if (updateFormats && pixel != nullptr)
            material->setPixelShaderFormat(pixel->getFormat());
        material->setPixelShader(pixel, 0);
    }
}

// Selection comes first because initialize asks the materials for their usage, and by then they
// hold their shaders and formats.
void Mesh::setup(parameters::SceneParameters* parameters)
{
    selectShaders(parameters, true);
    initialize();
}

void Mesh::reselectShaders(parameters::SceneParameters* parameters)
{
    selectShaders(parameters, false);
}

void Mesh::initialize()
{
    updateRequirements();
    for (Shape* shape : _pShapeArray)
        if (shape != nullptr)
            shape->initialize();
}

// Merges by OR, so a light slot counts as needed if at least one material declares it: masks
// 0b0011 and 0b0100 give 0b0111. The casts bring the result back from int, to which the operands
// are promoted.
void Mesh::updateRequirements()
{
    resource::ShaderFormat::Usage usage{0, 0, 0};
    for (Shape* shape : _pShapeArray) {
        if (shape == nullptr || shape->getMaterial() == nullptr)
            continue;
        const resource::ShaderFormat::Usage u = shape->getMaterial()->getDeclaredUsage();
        usage.cameraPosition = std::uint8_t(usage.cameraPosition | u.cameraPosition);
        usage.lightPositions = std::uint16_t(usage.lightPositions | u.lightPositions);
        usage.lightDirections = std::uint16_t(usage.lightDirections | u.lightDirections);
    }
    _parameters.setup(usage);
}

// Rebuilds both masks from zero, so a light that no material uses any more drops out. It reads
// getUsage, where updateRequirements reads getDeclaredUsage, and does not pass the camera position
// on.
void Mesh::refreshRequirements()
{
    std::uint16_t positions = 0, directions = 0;
    for (Shape* shape : _pShapeArray) {
        if (shape == nullptr || shape->getMaterial() == nullptr)
            continue;
        const resource::ShaderFormat::Usage u = shape->getMaterial()->getUsage();
        positions = std::uint16_t(positions | u.lightPositions);
        directions = std::uint16_t(directions | u.lightDirections);
    }
    // Only the masks and their used slots follow a shader change; the slot arrays stay as the set-up
    // made them.
    parameters::LightUsage usage;
    usage.pointMask = positions;
    usage.directionMask = directions;
    _parameters.updateLocalLightMasks(usage);
}

// Joins the shapes' boxes into one box and a sphere around it. With no shapes, the earlier bounds
// stay as they were.
void Mesh::computeBounds()
{
    if (_pShapeArray.empty())
        return;
    // Starts inverted, with the lowest corner at the largest float, so the first shape replaces
    // both ends.
    float lo[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    float hi[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    for (Shape* shape : _pShapeArray) {
        if (shape == nullptr)
            continue;
        const float* c = shape->getBoundingBoxCenter();
        const float* s = shape->getBoundingBoxSize();
        for (int a = 0; a < 3; ++a) {
            // Boxes are stored as centre and full size, hence the half. On one axis, centre 0 size
            // 2 and centre 3 size 4 span -1 to 1 and 1 to 5, which gives size 6 and centre 2.
            lo[a] = std::fmin(lo[a], c[a] - s[a] * 0.5f);
            hi[a] = std::fmax(hi[a], c[a] + s[a] * 0.5f);
        }
    }
    float lengthSquared = 0;
    for (int a = 0; a < 3; ++a) {
        _boundingBoxSize[a] = hi[a] - lo[a];
        _boundingBoxCenter[a] = (lo[a] + hi[a]) * 0.5f;
        _boundingSphere[a] = _boundingBoxCenter[a];
        lengthSquared += _boundingBoxSize[a] * _boundingBoxSize[a];
    }
    // The radius is half the box diagonal, so the sphere reaches the corners: size 2, 3, 6 gives a
    // squared length of 49 and a radius of 3.5.
    _boundingSphere[3] = 0.5f * std::sqrt(lengthSquared);
}

} // namespace jasper::scene::element
