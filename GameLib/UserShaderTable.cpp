// The game's user shaders: the table, its lookup by a mesh's marker parameter, and their application to a mesh.
#include "GameLib/UserShaderTable.h"

#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "zircon/resource/ShaderManager.h"

#include <cmath>

namespace glb {

namespace {
// Puts the game's own shaders on meshes. Entries are numbered by their place in the table;
// findForMesh() reads such a number from a material's marker parameter, and applyUserShader() puts
// an entry on a mesh, through its selector when it has one, else as a vertex and pixel pair. The
// global pointer does not own its table, so it must be set to null before that table goes.
UserShaderTable* gTable = nullptr; // named registry: set once by the start-up
} // namespace

void setUserShaderTable(UserShaderTable* table) { gTable = table; }
UserShaderTable* userShaderTable() { return gTable; }

std::uint32_t UserShaderTable::add(UserShader* entry)
{
    _entries.push_back(entry);
    return std::uint32_t(_entries.size() - 1);
}

const UserShader* UserShaderTable::find(std::int32_t id) const
{
    return id >= 0 && std::size_t(id) < _entries.size() ? _entries[std::size_t(id)] : nullptr;
}

void UserShaderTable::clear()
{
    for (UserShader* entry : _entries) {
        if (entry == nullptr)
            continue;
        // Both loaders are deleted here, so one loader must not stand in two entries, nor in both
        // places of one entry. The selector is left alone.
        for (jasper::resource::ShaderLoder* loader : {entry->vertex, entry->pixel})
            if (loader != nullptr) {
                loader->release();
                delete loader;
            }
        delete entry;
    }
    // Numbering starts again at 0 after this, and pointers got earlier from find() are no longer
    // valid.
    _entries.clear();
}

const UserShader* UserShaderTable::findForMesh(const jasper::scene::element::Mesh* mesh) const
{
    if (mesh == nullptr || _markerName.empty())
        return nullptr;
    for (std::uint32_t i = 0; i < mesh->getShapeNumber(); ++i) {
        const jasper::scene::element::Shape* shape = mesh->getShape(i);
        const jasper::scene::element::Material* material = shape != nullptr ? shape->getMaterial() : nullptr;
        const jasper::resource::State* state = material != nullptr ? material->getState() : nullptr;
        const jasper::resource::UserParameter* marker =
            state != nullptr ? state->getUserParameter(_markerName.c_str()) : nullptr;
        if (marker == nullptr)
            continue;
        // A marker of any other type is read as a float and rounded, so 2.9999 means entry 3,
        // where a plain cast would give 2.
        const std::int32_t id = marker->getType() == jasper::resource::ParameterType_S32
                                    ? marker->getS32()
                                    : std::int32_t(std::lround(marker->getFloat()));
        // The first marker settles the search: if its number has no entry the result is null, and
        // later materials are not tried.
        return find(id);
    }
    return nullptr;
}

void applyUserShader(const UserShader& shader, jasper::scene::element::Mesh* mesh, UserShaderUse use,
                     jasper::scene::parameters::SceneParameters* parameters)
{
    if (mesh == nullptr)
        return;
    auto eachMaterial = [mesh](auto&& f) {
        for (std::uint32_t i = 0; i < mesh->getShapeNumber(); ++i)
            if (jasper::scene::element::Shape* shape = mesh->getShape(i))
                if (jasper::scene::element::Material* material = shape->getMaterial())
                    f(*material);
    };
    if (shader.selector != nullptr) {
        zircon::resource::ShaderManager* manager = zircon::resource::ShaderManager::getInstance();
        if (manager == nullptr)
            return;
        // This has to be found out before the selection, which can give the materials their
        // layouts. One material without a vertex format is enough to set it.
        bool layouts = false;
        eachMaterial([&layouts](jasper::scene::element::Material& m) {
            layouts = layouts || m.getVertexShaderCommand().getFormat() == nullptr;
        });
        manager->setOverrideSelector(shader.selector);
        // A material has one parameter layout for its life: one without takes the chosen shader's.
        if (use == UserShaderUse::Build && !layouts)
            mesh->reselectShaders(parameters);
        else
            mesh->selectShaders(parameters, layouts);
        // The manager is shared, so an override left in place would carry over to later selections
        // for other meshes. It is cleared to null, not put back to an earlier value.
        manager->setOverrideSelector(nullptr);
        if (layouts)
            eachMaterial([](jasper::scene::element::Material& m) { m.prepareCommands(); });
        return;
    }
    jasper::resource::Shader* vertex = shader.vertex != nullptr ? shader.vertex->getShader() : nullptr;
    jasper::resource::Shader* pixel = shader.pixel != nullptr ? shader.pixel->getShader() : nullptr;
    // Half a pair is not applied: when either shader is missing, the mesh keeps the shaders it
    // has.
    if (vertex == nullptr || pixel == nullptr)
        return;
    eachMaterial([vertex, pixel](jasper::scene::element::Material& m) {
        // Both flags are taken before a format is set, because the commands are prepared only for
        // a material that lacked one. A format already there is kept.
        const bool vertexLayout = m.getVertexShaderCommand().getFormat() == nullptr;
        const bool pixelLayout = m.getPixelShaderCommand().getFormat() == nullptr;
        if (vertexLayout)
            m.setVertexShaderFormat(vertex->getFormat());
        if (pixelLayout)
            m.setPixelShaderFormat(pixel->getFormat());
        if (vertexLayout || pixelLayout)
            m.prepareCommands();
        m.setVertexShader(vertex, 0);
        m.setPixelShader(pixel, 0);
    });
    if (use == UserShaderUse::Build)
        mesh->updateRequirements();
}

} // namespace glb
