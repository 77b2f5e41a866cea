// The resource registry: committing, uncommitting and the shaders' find-or-create with their ids.
#include "jasper/resource/ResourceManager.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "basalt/CheckReport.h"
#include "jasper/resource/Resource.h"
#include "jasper/resource/Shader.h"

namespace jasper::resource {

namespace {

const char* const kSourcePath = "src/jasper/resource/ResourceManager";

ResourceManager*& instance()
{
    static ResourceManager* manager = nullptr;
    return manager;
}

// In the order uncommit tests them; the shader's kind then depends on its vertex flag.
constexpr const char* kTypeNames[] = {
    "jasper::resource::Image",        "jasper::resource::Texture",           "jasper::resource::VertexBuffer",
    "jasper::resource::IndexBuffer",  "jasper::resource::VertexDeclaration", "jasper::resource::State",
    "jasper::resource::IndexedBatch", "jasper::resource::Shader",            "jasper::resource::VertexBufferUp",
    "jasper::resource::IndexBufferUp", "jasper::resource::PrimitiveBatch",    "jasper::resource::IndexedPrimitiveBatch",
};
constexpr std::uint32_t kKindOfTypeName[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
static_assert(std::size(kTypeNames) == std::size(kKindOfTypeName));

} // namespace

ResourceManager* ResourceManager::create(bool keepShaderReferences)
{
    if (instance() == nullptr)
        instance() = new ResourceManager(keepShaderReferences);
    return instance();
}

void ResourceManager::destroy()
{
    delete instance();
    instance() = nullptr;
}

ResourceManager* ResourceManager::getInstance() { return instance(); }

ResourceManager::~ResourceManager()
{
    for (auto& table : _tables) {
        std::vector<Resource*> committed;
        for (auto& [name, resource] : table)
            committed.push_back(resource);
        for (Resource* resource : committed)
            uncommit(resource);
    }
}

void ResourceManager::commit(std::uint32_t kind, Resource* resource)
{
    if (kind >= kKindCount || resource == nullptr)
        return;
    const std::string key = resource->getFullName() != nullptr ? resource->getFullName() : "";
    auto& table = _tables[kind];
    if (table.count(key) != 0) {
        ore::logFailedCheck("oreGfx", "already commited Resource.",
                            "pmap->find( presource->getFullName() ) == pmap->end()", kSourcePath, 452);
        return;
    }
    table.emplace(key, resource);
    resource->markCommitted();
}

std::int32_t ResourceManager::kindOf(Resource* resource) const
{
    const char* type = resource->getTypeName();
    for (std::size_t i = 0; i < std::size(kTypeNames); ++i) {
        if (std::strcmp(type, kTypeNames[i]) != 0)
            continue;
        if (kKindOfTypeName[i] == kVertexShader)
            return static_cast<Shader*>(resource)->isVertexShader() ? kVertexShader : kPixelShader;
        return std::int32_t(kKindOfTypeName[i]);
    }
    return -1;
}

void ResourceManager::uncommit(Resource* resource)
{
    std::int32_t kind = kindOf(resource);
    const std::string key = resource->getFullName() != nullptr ? resource->getFullName() : "";
    auto found = kind < 0 ? _tables[0].end() : _tables[kind].find(key);
    if (kind < 0 || found == _tables[kind].end() || found->second != resource) {
        ore::logFailedCheck("oreGfx", "not commited resource.",
                            "pmap->find( presource->getFullName() ) != pmap->end()", kSourcePath, 1602);
        return;
    }
    _tables[kind].erase(found);
    if (_keepShaderReferences && (kind == kVertexShader || kind == kPixelShader))
        resource->dropKeptRef();
    resource->dropCommit();
}

Resource* ResourceManager::find(std::uint32_t kind, const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = _tables[kind].find(name);
    return found != _tables[kind].end() ? found->second : nullptr;
}

Shader* ResourceManager::findVertexShader(const char* name) const
{
    return static_cast<Shader*>(find(kVertexShader, name));
}

Shader* ResourceManager::findPixelShader(const char* name) const
{
    return static_cast<Shader*>(find(kPixelShader, name));
}

Shader* ResourceManager::createVertexShader(const char* name, const char* source, std::uint32_t size,
                                            ShaderFormat* format, const char* prefix, std::uint32_t profile)
{
    return createShader(kVertexShader, name, source, size, format, prefix, profile, 1018);
}

Shader* ResourceManager::createPixelShader(const char* name, const char* source, std::uint32_t size,
                                           ShaderFormat* format, const char* prefix, std::uint32_t profile)
{
    return createShader(kPixelShader, name, source, size, format, prefix, profile, 1095);
}

Shader* ResourceManager::createShader(std::uint32_t kind, const char* name, const char* source, std::uint32_t size,
                                      ShaderFormat* format, const char* prefix, std::uint32_t profile, int line)
{
    if (name == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pname", kSourcePath, line);
        return nullptr;
    }
    auto& table = _tables[kind];
    if (Resource* existing = find(kind, name)) {
        existing->addCommitRef();
        return static_cast<Shader*>(existing);
    }
    std::uint16_t& counter = _nextShaderId[kind == kVertexShader ? 0 : 1];
    if (table.size() < kShaderIds) {
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [key, resource] : table)
                if (static_cast<Shader*>(resource)->getShaderId() == counter) {
                    counter = std::uint16_t((counter + 1) % kShaderIds);
                    taken = true;
                    break;
                }
        }
    }
    Shader* shader = Shader::create();
    shader->setFormat(format);
    shader->setSource(kind == kVertexShader, source, size, counter, prefix, profile);
    shader->setNames(name, nullptr);
    commit(kind, shader);
    if (_keepShaderReferences)
        shader->addRef();
    counter = std::uint16_t((counter + 1) % kShaderIds);
    return shader;
}

} // namespace jasper::resource
