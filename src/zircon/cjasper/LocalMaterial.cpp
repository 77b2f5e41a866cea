// Local materials: selection through the current selector, changes queued for the sync point, binding at draw time.
#include "zircon/cjasper/LocalMaterial.h"

#include "basalt/CheckReport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/sync/SyncList.h"

namespace zircon::cjasper {

namespace {

// Holds a vertex and a pixel shader command for one shape and changes them in two steps. Setters
// write the update side of a double state, take a reference on the new shader and queue the object
// once. At the sync point, sync moves the draw side's pending shaders into the commands and has
// their formats apply them. draw then binds the commands, so a change is not seen there before its
// sync. initialize makes the first selection and must come before reselect, which repeats it for
// the same shape.
const char* const kSourcePath = "src/zircon/cjasper/LocalMaterial";

// The selector is whichever one the resource manager holds at the moment, so the caller must make
// the wanted one current before initialize or reselect. Null when there is no manager.
jasper::resource::ShaderSelector* currentSelector()
{
    jasper::resource::ResourceManager* manager = jasper::resource::ResourceManager::getInstance();
    return manager != nullptr ? manager->getShaderSelector() : nullptr;
}

} // namespace

LocalMaterial::LocalMaterial(jasper::scene::element::Material* material) : _material(material) {}

LocalMaterial::~LocalMaterial()
{
    // Both sides are visited because either may still hold a pending shader, and with it a
    // reference that no sync has given up.
    for (unsigned i = 0; i < 2; ++i) {
        NextState& s = _next.get(i);
        if (s.vertexShader != nullptr)
            s.vertexShader->release();
        if (s.pixelShader != nullptr)
            s.pixelShader->release();
        s.vertexShader = s.pixelShader = nullptr;
    }
}

// A format is meant to be set once, before any shader, since setShader compares against it. The
// checks only log: a second or wrong-typed format is still stored.
void LocalMaterial::setVertexShaderFormat(jasper::resource::ShaderFormat* format)
{
    if (_vertex.getFormat() != nullptr)
        ore::logFailedCheck("oreGfx", "not allowed to change ShaderFormat.", "_VertexShader.getFormat() == NULL",
                            kSourcePath, __LINE__);
    if (format != nullptr && !format->isVertexShader())
        ore::logFailedCheck("oreGfx", "wrong type.", "pformat->isVertexShader() == true", kSourcePath, __LINE__);
    _vertex.setFormat(format);
}

void LocalMaterial::setPixelShaderFormat(jasper::resource::ShaderFormat* format)
{
    if (_pixel.getFormat() != nullptr)
        ore::logFailedCheck("oreGfx", "not allowed to change ShaderFormat.", "_PixelShader.getFormat() == NULL",
                            kSourcePath, __LINE__);
    if (format != nullptr && format->isVertexShader())
        ore::logFailedCheck("oreGfx", "wrong type.", "pformat->isVertexShader() == false", kSourcePath, __LINE__);
    _pixel.setFormat(format);
}

void LocalMaterial::queue(NextState& s)
{
    // One entry in the sync list is enough for any number of changes to this state, as sync
    // handles both shaders together. The flag stays up until sync lowers it.
    if (s.queued != 0)
        return;
    s.queued = 1;
    if (jasper::sync::SyncList* list = jasper::sync::SyncList::getInstance())
        list->push(this);
}

void LocalMaterial::setShader(bool vertex, jasper::resource::Shader* shader, std::uint32_t argument)
{
    jasper::command::ShaderCommand& command = vertex ? _vertex : _pixel;
    if (shader != nullptr && command.getFormat() != shader->getFormat()) {
        if (vertex)
            ore::logFailedCheck("oreGfx", "not allowed to set VertexShader to have different ShaderFormat.",
                                "_VertexShader.getFormat() == pshader->getFormat()", kSourcePath, __LINE__);
        else
            ore::logFailedCheck("oreGfx", "not allowed to set PixelShader to have different ShaderFormat.",
                                "_PixelShader.getFormat() == pshader->getFormat()", kSourcePath, __LINE__);
    }
    NextState& s = _next.getUpdate();
    jasper::resource::Shader*& pending = vertex ? s.vertexShader : s.pixelShader;
    // The current shader counts as already set only while nothing is queued. With A in the command
    // and B pending, setting A must not return here, or B would still win: A replaces B as
    // pending, and sync then finds A already in place.
    if (pending == shader || (s.queued == 0 && command.getShader() == shader))
        return;
    // The replaced shader never reached the command, so its pending reference ends here. It cannot
    // be the new shader, because the equal case has returned.
    if (pending != nullptr)
        pending->release();
    pending = shader;
    if (shader != nullptr)
        shader->addRef();
    (vertex ? s.vertexArgument : s.pixelArgument) = argument;
    queue(s);
}

void LocalMaterial::setVertexShader(jasper::resource::Shader* shader, std::uint32_t argument)
{
    setShader(true, shader, argument);
}

void LocalMaterial::setPixelShader(jasper::resource::Shader* shader, std::uint32_t argument)
{
    setShader(false, shader, argument);
}

void LocalMaterial::requestReapply()
{
    NextState& s = _next.getUpdate();
    // Raising both flags makes sync run the formats' apply even when neither shader differs from
    // the one in its command.
    s.vertexChanged = s.pixelChanged = 1;
    queue(s);
}

void LocalMaterial::draw()
{
    _vertex.applyVertex();
    _pixel.applyPixel();
}

void LocalMaterial::initialize(jasper::scene::element::Shape* shape, std::uintptr_t pass)
{
    jasper::resource::ShaderSelector* selector = currentSelector();
    if (selector == nullptr) {
        ore::logFailedCheck("LocalMaterial", "not found shader selecter.", "pss", kSourcePath, __LINE__);
        return;
    }
    if (_parentShape != nullptr)
        ore::logFailedCheck("LocalMaterial", "shader is already initialized.", "_pParentShape == NULL", kSourcePath,
                            __LINE__);
    // The shape, mesh and material are stored before selection because the later apply at the sync
    // point uses them. The material given to the constructor is replaced by the shape's own, or by
    // null without a shape.
    _parentShape = shape;
    _mesh = shape != nullptr ? shape->getMesh() : nullptr;
    _pass = pass;
    _material = shape != nullptr ? shape->getMaterial() : nullptr;
    jasper::resource::State* state = _material != nullptr ? _material->getState() : nullptr;
    jasper::resource::Shader* vs = selector->selectVertexShader(state, shape, _material);
    jasper::resource::Shader* ps = selector->selectPixelShader(state, shape, _material);
    if (vs == nullptr) {
        ore::logFailedCheck("LocalMaterial", "Shader was not selected.", "pshaderVS", kSourcePath, __LINE__);
    } else {
        if (!vs->isVertexShader())
            ore::logFailedCheck("LocalMaterial", "worng shader type.", "pshaderVS->isVertexShader()", kSourcePath,
                                __LINE__);
        // Format first, shader second: in the other order setShader would compare the shader with
        // an empty command and log a mismatch.
        setVertexShaderFormat(vs->getFormat());
        setVertexShader(vs, 0);
    }
    if (ps == nullptr) {
        ore::logFailedCheck("LocalMaterial", "Shader was not selected.", "pshaderPS", kSourcePath, __LINE__);
    } else {
        if (ps->isVertexShader())
            ore::logFailedCheck("LocalMaterial", "wrong shader type.", "!pshaderPS->isVertexShader()", kSourcePath,
                                __LINE__);
        setPixelShaderFormat(ps->getFormat());
        setPixelShader(ps, 0);
    }
    // The commands are prepared at once, although the shaders themselves are still pending until
    // the sync point.
    if (_vertex.getFormat() != nullptr)
        _vertex.getFormat()->prepareCommand(_vertex);
    if (_pixel.getFormat() != nullptr)
        _pixel.getFormat()->prepareCommand(_pixel);
}

// Keeps the shape, material and formats from initialize and asks the current selector again. A
// different pass is logged but does not stop the selection, and the stored pass stays as it was.
void LocalMaterial::reselect(std::uintptr_t pass)
{
    jasper::resource::ShaderSelector* selector = currentSelector();
    if (selector == nullptr)
        ore::logFailedCheck("LocalMaterial", "not found shader selecter.", "pss", kSourcePath, __LINE__);
    if (_parentShape == nullptr) {
        ore::logFailedCheck("LocalMaterial", "not inisialized LocalMterial.", "_pParentShape", kSourcePath, __LINE__);
        return;
    }
    if (pass != _pass)
        ore::logFailedCheck("LocalMaterial", "Shader was not Compatible.", "checkCompatibleShader( pSubScene )",
                            kSourcePath, __LINE__);
    if (selector == nullptr)
        return;
    jasper::resource::State* state = _material != nullptr ? _material->getState() : nullptr;
    jasper::resource::Shader* vs = selector->selectVertexShader(state, _parentShape, _material);
    jasper::resource::Shader* ps = selector->selectPixelShader(state, _parentShape, _material);
    if (vs == nullptr)
        ore::logFailedCheck("LocalMaterial", "Shader was not selected.", "pshaderVS", kSourcePath, __LINE__);
    else if (!vs->isVertexShader())
        ore::logFailedCheck("LocalMaterial", "worng shader type.", "pshaderVS->isVertexShader()", kSourcePath,
                            __LINE__);
    if (ps == nullptr)
        ore::logFailedCheck("LocalMaterial", "Shader was not selected.", "pshaderPS", kSourcePath, __LINE__);
    else if (ps->isVertexShader())
        ore::logFailedCheck("LocalMaterial", "wrong shader type.", "!pshaderPS->isVertexShader()", kSourcePath,
                            __LINE__);
    // A side for which nothing was selected keeps its present shader instead of being emptied.
    if (vs != nullptr)
        setVertexShader(vs, 0);
    if (ps != nullptr)
        setPixelShader(ps, 0);
    // The selector may return the same shaders, which setShader ignores. The explicit request
    // still gets them applied again.
    requestReapply();
}

// Handles one side of the state. A null pending shader means no replacement, not removal, so the
// command keeps what it has.
void LocalMaterial::syncSide(NextState& s, bool vertex, bool& changed)
{
    jasper::command::ShaderCommand& command = vertex ? _vertex : _pixel;
    jasper::resource::Shader*& pending = vertex ? s.vertexShader : s.pixelShader;
    std::uint8_t& sideChanged = vertex ? s.vertexChanged : s.pixelChanged;
    if (pending != nullptr) {
        if (pending != command.getShader()) {
            command.setShader(pending);
            sideChanged = 1;
            changed = true;
        }
        // Ends the reference taken in setShader, and only after the command has been given the
        // shader.
        pending->release();
        pending = nullptr;
    }
    // Reached with the flag up either after a real replacement or after requestReapply. The
    // argument is taken over before apply, which receives this object.
    if (sideChanged != 0) {
        sideChanged = 0;
        std::uint32_t& argument = vertex ? _vertexArgument : _pixelArgument;
        argument = vertex ? s.vertexArgument : s.pixelArgument;
        if (command.getFormat() != nullptr)
            command.getFormat()->apply(command, _mesh, _material != nullptr ? _material->getOwnerData() : 0, _material, this);
    }
}

void LocalMaterial::sync()
{
    NextState& s = _next.getDraw();
    bool changed = false;
    syncSide(s, true, changed);
    syncSide(s, false, changed);
    // Only a replacement can alter the answer, so a mere reapply skips it. One shader is enough: a
    // vertex shader without a pixel shader gives true.
    if (changed)
        _hasShaders = _vertex.getShader() != nullptr || _pixel.getShader() != nullptr;
    // Lowered last, so that the next change to this state enters the sync list again.
    s.queued = 0;
}

} // namespace zircon::cjasper
