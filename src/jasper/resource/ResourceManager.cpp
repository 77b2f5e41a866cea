// The resource registry: sharing by full name, short names and file names, shader ids, loading in pieces.
#include "jasper/resource/ResourceManager.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Records.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"

namespace jasper::resource {

namespace {

// Reported with each failed check, together with a line number that the call passes by hand.
const char* const kSourcePath = "src/jasper/resource/ResourceManager";

// Returns a reference to the pointer, so create and destroy can assign the one instance that
// getInstance reads.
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
// Runs parallel to kTypeNames. Kind 8, the pixel shader, is absent because both shader kinds share
// one type name; the entry after Shader therefore jumps from 7 to 9.
constexpr std::uint32_t kKindOfTypeName[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
// A type name added without its kind, or the reverse, stops the build here instead of shifting the
// lookup in kindOf.
static_assert(std::size(kTypeNames) == std::size(kKindOfTypeName));

// A std::string must not be built from a null pointer, so a null name becomes the empty key.
std::string keyOf(const char* name) { return name != nullptr ? name : ""; }

} // namespace

// Looks the state's shader name up among the committed vertex shaders, ignoring shape and
// material. The result carries no new reference and is null without a manager, a state or a match.
Shader* ShaderSelector::selectVertexShader(State* state, scene::element::Shape*, scene::element::Material*)
{
    ResourceManager* manager = ResourceManager::getInstance();
    return manager != nullptr && state != nullptr ? manager->findVertexShader(state->getShaderName()) : nullptr;
}

// Same lookup in the pixel shader table; one shader name can therefore stand for a vertex and
// pixel pair.
Shader* ShaderSelector::selectPixelShader(State* state, scene::element::Shape*, scene::element::Material*)
{
    ResourceManager* manager = ResourceManager::getInstance();
    return manager != nullptr && state != nullptr ? manager->findPixelShader(state->getShaderName()) : nullptr;
}

// Only the first call builds the manager. While it exists, later calls return it and their
// argument has no effect.
ResourceManager* ResourceManager::create(bool keepShaderReferences)
{
    if (instance() == nullptr) {
        instance() = new ResourceManager(keepShaderReferences);
        // Runs after the instance is set, so getInstance already answers while the frame buffers
        // are made.
        createPrimaryFrameBuffers();
    }
    return instance();
}

// Uncommits every table before deleting the manager. A resource still referenced elsewhere
// survives with a commit count of 0, and its last release then schedules the deletion without
// needing a manager.
void ResourceManager::destroy()
{
    ResourceManager* manager = instance();
    if (manager == nullptr)
        return;
    releasePrimaryFrameBuffers();
    for (auto& table : manager->_tables) {
        // The pointers are copied first because uncommit erases from the very map that would
        // otherwise be iterated.
        std::vector<Resource*> committed;
        for (auto& [name, resource] : table)
            committed.push_back(resource);
        for (Resource* resource : committed)
            manager->uncommit(resource);
    }
    // Cleared only after the tables are emptied, so code that asks for the manager during the
    // uncommits still finds it.
    instance() = nullptr;
    delete manager;
}

ResourceManager* ResourceManager::getInstance() { return instance(); }

ResourceManager::ResourceManager(bool keepShaderReferences) : _keepShaderReferences(keepShaderReferences)
{
    // Both iterators start at the same end, so findNextByName returns null when no walk was begun.
    _walk = _walkEnd = _names[0].end();
}

ResourceManager::~ResourceManager() = default;

// Enters a resource under the names it has now, so names, and an image's file name, must be set
// beforehand. A null resource or a kind out of range is ignored.
void ResourceManager::commit(std::uint32_t kind, Resource* resource)
{
    if (kind >= kKindCount || resource == nullptr)
        return;
    const std::string key = keyOf(resource->getFullName());
    auto& table = _tables[kind];
    // A full name is unique within its kind. A second resource of that name is reported and stays
    // uncommitted, its counts untouched, while the first keeps the entry.
    if (table.count(key) != 0) {
        ore::logFailedCheck("oreGfx", "already commited Resource.",
                            "pmap->find( presource->getFullName() ) == pmap->end()", kSourcePath, 452);
        return;
    }
    table.emplace(key, resource);
    // Short names go into a multimap, so unlike full names they may repeat.
    if (kind < kNamedKinds)
        _names[kind].emplace(keyOf(resource->getName()), resource);
    if (kind == kImage) {
        Image* image = static_cast<Image*>(resource);
        // A later image with the same file name takes over this entry, which is why uncommit
        // compares pointers before erasing it.
        _files[image->getFileName()] = image;
    }
    // Adds the manager's reference and sets the commit count to 1: a fresh resource goes from 1 to
    // 2 references, and the creator's own one now counts as the commit reference.
    resource->markCommitted();
}

// Finds the kind by comparing type names, so a subclass's getTypeName must match its kTypeNames
// entry exactly. An unlisted type gives -1.
std::int32_t ResourceManager::kindOf(Resource* resource) const
{
    const char* type = resource->getTypeName();
    for (std::size_t i = 0; i < std::size(kTypeNames); ++i) {
        if (std::strcmp(type, kTypeNames[i]) != 0)
            continue;
        // The table holds kVertexShader for the shared type name; the shader's own flag decides
        // between the two kinds.
        if (kKindOfTypeName[i] == kVertexShader)
            return static_cast<Shader*>(resource)->isVertexShader() ? kVertexShader : kPixelShader;
        return std::int32_t(kKindOfTypeName[i]);
    }
    return -1;
}

// Undoes commit: removes the file, full name and short name entries, then gives back the manager's
// references. The names must be the ones the resource was committed under.
void ResourceManager::uncommit(Resource* resource)
{
    std::int32_t kind = kindOf(resource);
    const std::string key = keyOf(resource->getFullName());
    // Kind -1 must not index the tables, so a stand-by iterator is used and the test below checks
    // the kind before it touches _tables[kind].
    auto found = kind < 0 ? _tables[0].end() : _tables[kind].find(key);
    // The pointer comparison refuses a resource that merely has the same full name as the
    // committed one, so it can't remove the other's entry.
    if (kind < 0 || found == _tables[kind].end() || found->second != resource) {
        ore::logFailedCheck("oreGfx", "not commited resource.",
                            "pmap->find( presource->getFullName() ) != pmap->end()", kSourcePath, 1602);
        return;
    }
    if (kind == kImage) {
        auto file = _files.find(static_cast<Image*>(resource)->getFileName());
        // Another image may have taken over this file name since the commit; its entry then stays.
        if (file != _files.end() && file->second == resource)
            _files.erase(file);
    }
    _tables[kind].erase(found);
    if (std::uint32_t(kind) < kNamedKinds) {
        // Several resources can share the short name, so the right entry is found by its pointer
        // within the range.
        auto range = _names[kind].equal_range(keyOf(resource->getName()));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == resource) {
                // Erasing the entry the walk stands on would leave its iterator dangling. The walk
                // is ended instead, and findNextByName then returns null.
                if (_walk == it)
                    _walk = _walkEnd = _names[0].end();
                _names[kind].erase(it);
                break;
            }
    }
    // Gives back the reference createShader added. It goes before dropCommit because dropKeptRef
    // only counts down, while dropCommit checks for 0 and schedules the deletion.
    if (_keepShaderReferences && (kind == kVertexShader || kind == kPixelShader))
        resource->dropKeptRef();
    // Comes last, when no table refers to the resource any more, since it may schedule the
    // deletion.
    resource->dropCommit();
}

// The kind is not checked here; callers pass one of the enum's kinds below kKindCount. A null name
// finds nothing.
Resource* ResourceManager::find(std::uint32_t kind, const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = _tables[kind].find(name);
    return found != _tables[kind].end() ? found->second : nullptr;
}

// A hit raises both the reference and the commit count by one, so each successful create call
// needs its own releaseCommitRef.
Resource* ResourceManager::findShared(std::uint32_t kind, const std::string& fullName)
{
    auto found = _tables[kind].find(fullName);
    if (found == _tables[kind].end())
        return nullptr;
    found->second->addCommitRef();
    return found->second;
}

// The cast in this and the following lookups relies on commit having been given the kind that fits
// the resource's class.
Image* ResourceManager::findImage(const char* n) const { return static_cast<Image*>(find(kImage, n)); }
Texture* ResourceManager::findTexture(const char* n) const { return static_cast<Texture*>(find(kTexture, n)); }
VertexBuffer* ResourceManager::findVertexBuffer(const char* n) const
{
    return static_cast<VertexBuffer*>(find(kVertexBuffer, n));
}
IndexBuffer* ResourceManager::findIndexBuffer(const char* n) const
{
    return static_cast<IndexBuffer*>(find(kIndexBuffer, n));
}
// Searches by the key built from the elements, not by the record's names, so any record with the
// same layout finds the same declaration.
VertexDeclaration* ResourceManager::findVertexDeclaration(const VertexDeclarationRecordValues& record) const
{
    return static_cast<VertexDeclaration*>(find(kVertexDeclaration, makeVertexDeclarationKey(record).c_str()));
}
State* ResourceManager::findState(const char* n) const { return static_cast<State*>(find(kState, n)); }
IndexedBatch* ResourceManager::findIndexedBatch(const char* n) const
{
    return static_cast<IndexedBatch*>(find(kIndexedBatch, n));
}
Shader* ResourceManager::findVertexShader(const char* n) const { return static_cast<Shader*>(find(kVertexShader, n)); }
Shader* ResourceManager::findPixelShader(const char* n) const { return static_cast<Shader*>(find(kPixelShader, n)); }
VertexBufferUp* ResourceManager::findVertexBufferUp(const char* n) const
{
    return static_cast<VertexBufferUp*>(find(kVertexBufferUp, n));
}
IndexBufferUp* ResourceManager::findIndexBufferUp(const char* n) const
{
    return static_cast<IndexBufferUp*>(find(kIndexBufferUp, n));
}
PrimitiveBatch* ResourceManager::findPrimitiveBatch(const char* n) const
{
    return static_cast<PrimitiveBatch*>(find(kPrimitiveBatch, n));
}
IndexedPrimitiveBatch* ResourceManager::findIndexedPrimitiveBatch(const char* n) const
{
    return static_cast<IndexedPrimitiveBatch*>(find(kIndexedPrimitiveBatch, n));
}

// Uses the file name table, which createImage also consults for sharing. A null file name is
// looked up as the empty key.
Image* ResourceManager::findImageByFileName(const char* fileName) const
{
    auto found = _files.find(keyOf(fileName));
    return found != _files.end() ? found->second : nullptr;
}

// Starts the walk that findNextByName continues. The manager keeps a single walk, so a second call
// abandons the first, and nested walks are not possible. No reference is added.
Resource* ResourceManager::findFirstByName(std::uint32_t kind, const char* name)
{
    // Kinds from 7 up have no short name table; the walk is reset so that a following
    // findNextByName also returns null.
    if (kind >= kNamedKinds) {
        _walk = _walkEnd = _names[0].end();
        return nullptr;
    }
    auto range = _names[kind].equal_range(keyOf(name));
    _walk = range.first;
    _walkEnd = range.second;
    return _walk != _walkEnd ? _walk->second : nullptr;
}

Resource* ResourceManager::findNextByName()
{
    // The first test keeps a finished walk from stepping past its end, so further calls go on
    // returning null.
    if (_walk == _walkEnd || ++_walk == _walkEnd)
        return nullptr;
    return _walk->second;
}

// Appends four hex digits per element in order, so layouts that differ only in element order get
// different keys. A record without elements gives just "VDecl".
std::string ResourceManager::makeVertexDeclarationKey(const VertexDeclarationRecordValues& record)
{
    std::string key = "VDecl";
    char digits[8];
    for (const VertexElementRecordValues& e : record.elements) {
        // Packs index into the low 5 bits, elementType into the next 5 and semantics above them.
        // Semantics 1, type 2, index 3 give (1 * 32 + 2) * 32 + 3 = 1091, hence "0443". Fields
        // stay apart while index and type are below 32 and semantics below 64.
        std::uint16_t value = std::uint16_t((e.semantics * 32 + e.elementType) * 32 + e.index);
        std::snprintf(digits, sizeof digits, "%04x", unsigned(value));
        key += digits;
    }
    return key;
}

// Shares by file name rather than full name: two records naming the same file get one image, which
// keeps the names of the first.
Image* ResourceManager::createImage(const ImageRecordValues& record, SeparateReader* reader)
{
    if (Image* shared = findImageByFileName(record.fileName.c_str())) {
        shared->addCommitRef();
        return shared;
    }
    Image* image = Image::create();
    if (image == nullptr)
        return nullptr;
    if (!image->setFromRecord(record, reader)) {
        // The new image has only its creation reference and no commit, so this release takes it to
        // 0 and schedules the deletion.
        image->release();
        return nullptr;
    }
    image->setNames(record.fullName.c_str(), record.name.c_str());
    // Must precede commit, which files the image under this name.
    image->setFileName(record.fileName.c_str());
    commit(kImage, image);
    return image;
}

Image* ResourceManager::createTestMipMapImage(const ImageRecordValues& record)
{
    // The suffix gives the test image its own entry, so it never shares with the ordinary image of
    // the same record.
    const std::string fullName = record.fullName + "_TestMipMap";
    if (Resource* shared = findShared(kImage, fullName))
        return static_cast<Image*>(shared);
    Image* image = Image::create();
    if (image == nullptr)
        return nullptr;
    if (!image->setTestMipMap(record)) {
        image->release();
        return nullptr;
    }
    image->setNames(fullName.c_str(), (record.name + "_TestMipMap").c_str());
    commit(kImage, image);
    return image;
}

// The names come from the caller, not the record. A hit on the full name returns the existing
// texture and the record is not read.
Texture* ResourceManager::createTexture(const TextureRecordValues& record, const char* fullName, const char* name)
{
    if (Resource* shared = findShared(kTexture, keyOf(fullName)))
        return static_cast<Texture*>(shared);
    Texture* texture = Texture::create();
    if (texture == nullptr)
        return nullptr;
    if (!texture->setFromRecord(record)) {
        texture->release();
        return nullptr;
    }
    texture->setNames(keyOf(fullName).c_str(), keyOf(name).c_str());
    commit(kTexture, texture);
    return texture;
}

// Only changes the names; the suffixed full name keeps this texture from being shared with the
// plain one.
Texture* ResourceManager::createTestMipMapTexture(const TextureRecordValues& record, const char* fullName,
                                                  const char* name)
{
    const std::string full = keyOf(fullName) + "_TestMipMap";
    const std::string shortName = keyOf(name) + "_TestMipMap";
    return createTexture(record, full.c_str(), shortName.c_str());
}

// Find-or-create for resources made without a record. A new one is committed unfilled, and a
// shared one comes as its earlier users left it. The line argument serves only the report for a
// null name.
template <class R>
R* ResourceManager::createNamed(std::uint32_t kind, const char* name, bool shortName, int line)
{
    if (name == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pname", kSourcePath, line);
        return nullptr;
    }
    if (Resource* shared = findShared(kind, name))
        return static_cast<R*>(shared);
    R* resource = R::create();
    if (resource == nullptr)
        return nullptr;
    // Kinds without a short name table pass shortName as false and keep a null short name.
    resource->setNames(name, shortName ? name : nullptr);
    commit(kind, resource);
    return resource;
}

Texture* ResourceManager::createTexture(const char* name)
{
    // A null name has no line of its own: it names the texture "".
    return createNamed<Texture>(kTexture, name != nullptr ? name : "", true, 0);
}

// Registered under the given name, so a record finds this declaration only if its layout key
// equals that name.
VertexDeclaration* ResourceManager::createVertexDeclaration(const char* name)
{
    return createNamed<VertexDeclaration>(kVertexDeclaration, name, true, 871);
}

State* ResourceManager::createState(const char* name) { return createNamed<State>(kState, name, true, 942); }

// Shares by full name only, as do the three functions after it: their kinds lie beyond
// kNamedKinds, so no short name is set.
VertexBufferUp* ResourceManager::createVertexBufferUp(const char* name)
{
    return createNamed<VertexBufferUp>(kVertexBufferUp, name, false, 1173);
}

IndexBufferUp* ResourceManager::createIndexBufferUp(const char* name)
{
    return createNamed<IndexBufferUp>(kIndexBufferUp, name, false, 1203);
}

PrimitiveBatch* ResourceManager::createPrimitiveBatch(const char* name)
{
    return createNamed<PrimitiveBatch>(kPrimitiveBatch, name, false, 1233);
}

IndexedPrimitiveBatch* ResourceManager::createIndexedPrimitiveBatch(const char* name)
{
    return createNamed<IndexedPrimitiveBatch>(kIndexedPrimitiveBatch, name, false, 1263);
}

// The buffer is filled before it is named and committed, so a failed one never reaches the tables
// and a release is enough to dispose of it.
VertexBuffer* ResourceManager::createVertexBuffer(const BufferRecordValues& record, SeparateReader* reader)
{
    if (Resource* shared = findShared(kVertexBuffer, record.fullName))
        return static_cast<VertexBuffer*>(shared);
    VertexBuffer* buffer = VertexBuffer::create();
    if (buffer == nullptr)
        return nullptr;
    if (!buffer->setFromRecord(record, reader)) {
        buffer->release();
        return nullptr;
    }
    buffer->setNames(record.fullName.c_str(), record.name.c_str());
    commit(kVertexBuffer, buffer);
    return buffer;
}

// Same order as for vertex buffers, in a separate table: a vertex and an index buffer may have the
// same full name.
IndexBuffer* ResourceManager::createIndexBuffer(const BufferRecordValues& record, SeparateReader* reader)
{
    if (Resource* shared = findShared(kIndexBuffer, record.fullName))
        return static_cast<IndexBuffer*>(shared);
    IndexBuffer* buffer = IndexBuffer::create();
    if (buffer == nullptr)
        return nullptr;
    if (!buffer->setFromRecord(record, reader)) {
        buffer->release();
        return nullptr;
    }
    buffer->setNames(record.fullName.c_str(), record.name.c_str());
    commit(kIndexBuffer, buffer);
    return buffer;
}

// The layout key serves as full and short name and the record's own names are not used, so all
// records with equal elements share one declaration.
VertexDeclaration* ResourceManager::createVertexDeclaration(const VertexDeclarationRecordValues& record)
{
    const std::string key = makeVertexDeclarationKey(record);
    if (Resource* shared = findShared(kVertexDeclaration, key))
        return static_cast<VertexDeclaration*>(shared);
    VertexDeclaration* declaration = VertexDeclaration::create();
    if (declaration == nullptr)
        return nullptr;
    if (!declaration->setFromRecord(record)) {
        declaration->release();
        return nullptr;
    }
    declaration->setNames(key.c_str(), key.c_str());
    commit(kVertexDeclaration, declaration);
    return declaration;
}

// A matching full name is enough to share; the values of the second record are neither compared
// nor applied.
State* ResourceManager::createState(const StateRecordValues& record)
{
    if (Resource* shared = findShared(kState, record.fullName))
        return static_cast<State*>(shared);
    State* state = State::create();
    if (state == nullptr)
        return nullptr;
    if (!state->setFromRecord(record)) {
        state->release();
        return nullptr;
    }
    state->setNames(record.fullName.c_str(), record.name.c_str());
    commit(kState, state);
    return state;
}

// The record is read only when no batch of that full name is committed yet.
IndexedBatch* ResourceManager::createIndexedBatch(const BatchRecordValues& record)
{
    if (Resource* shared = findShared(kIndexedBatch, record.fullName))
        return static_cast<IndexedBatch*>(shared);
    IndexedBatch* batch = IndexedBatch::create();
    if (batch == nullptr)
        return nullptr;
    if (!batch->setFromRecord(record)) {
        batch->release();
        return nullptr;
    }
    batch->setNames(record.fullName.c_str(), record.name.c_str());
    commit(kIndexedBatch, batch);
    return batch;
}

// Renames the image, then commits it. There is no find step: if the name is already taken, commit
// reports it and the earlier image keeps the entry.
void ResourceManager::commitImage(const char* name, Image* image)
{
    if (image == nullptr)
        return;
    image->setNames(name, name);
    commit(kImage, image);
}

void ResourceManager::commitTexture(const char* name, Texture* texture)
{
    if (texture == nullptr)
        return;
    texture->setNames(name, name);
    commit(kTexture, texture);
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

// Shares by name within the kind. On a hit the source, format, prefix and profile of this call are
// ignored; otherwise the new shader gets an id unused among the committed shaders of its kind, as
// long as fewer than kShaderIds are committed.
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
    // With 1024 shaders committed there may be no free id and the search below might never end, so
    // it is skipped and the counter is used as it stands.
    if (table.size() < kShaderIds) {
        // Every change of the counter restarts the scan, as a shader already passed may own the
        // new value. With ids 0 and 1 in use and the counter at 0, two scans move it to 2 and a
        // third confirms it.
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
    // Shader kinds have no short name table, hence the null.
    shader->setNames(name, nullptr);
    commit(kind, shader);
    // Brings a new shader to 3 references. A plain release by the creator then leaves 2, so the
    // shader stays committed; uncommit takes this one back.
    if (_keepShaderReferences)
        shader->addRef();
    // The next shader's search starts behind this id; after 1023 it wraps to 0.
    counter = std::uint16_t((counter + 1) % kShaderIds);
    return shader;
}

// Both values are raised to their minimum with a warning rather than refused. The size is in KB,
// the number is the step budget of one updateLoading call.
void ResourceManager::setSeparateParameter(std::uint32_t size, std::uint32_t number)
{
    if (size < 4) {
        oreUtil::logWarning("[oreGfx] separate size have to be more than 4KB. and, size is changed to 4KB.");
        size = 4;
    }
    // A budget of 0 would let updateLoading step only resources with a pending request.
    if (number == 0) {
        oreUtil::logWarning("separate number have to be more than 1. and, number is changed to 1.");
        number = 1;
    }
    _separateSize = size;
    _separateNumber = number;
}

// Null brings back the built-in selector. The manager does not take ownership of the one passed.
void ResourceManager::setShaderSelector(ShaderSelector* selector)
{
    _selector = selector != nullptr ? selector : &_defaultSelector;
}

// Stores the plain pointer without adding a reference or looking for duplicates, so a resource has
// to leave the list before it is destroyed.
void ResourceManager::addLoading(DynamicResource* resource) { _loading.push_back(resource); }

// Removes the first match and does nothing when the resource is not listed.
void ResourceManager::removeLoading(DynamicResource* resource)
{
    for (auto it = _loading.begin(); it != _loading.end(); ++it)
        if (*it == resource) {
            _loading.erase(it);
            return;
        }
}

// Spends up to _separateNumber steps over the waiting resources, passing through the list until
// the budget is used or the list is empty. stepLoad must not remove its own entry, because the
// iterator to it is used afterwards.
void ResourceManager::updateLoading()
{
    std::uint32_t steps = 0;
    for (;;) {
        if (_loading.empty())
            return;
        // Fixes the length of the pass, since entries moved to the back would otherwise be met
        // again. With A and B, A finishing a level gives B, A; the pass then visits B and stops.
        std::size_t n = _loading.size();
        auto it = _loading.begin();
        for (std::size_t walked = 0; walked < n && it != _loading.end(); ++walked) {
            DynamicResource* resource = *it;
            bool requested = resource->isCompleteLoadRequested() || resource->isFirstLevelRequested();
            // Once the budget is spent, only resources with a pending request are still served,
            // one step each in this pass.
            if (steps >= _separateNumber && !requested) {
                ++it;
                continue;
            }
            for (;;) {
                bool levelDone = false, waiting = false;
                bool complete = resource->stepLoad(&levelDone, &waiting);
                // Counts waiting steps too, so the outer loop ends even when every resource is
                // waiting.
                ++steps;
                if (complete) {
                    it = _loading.erase(it);
                    break;
                }
                if (levelDone) {
                    // Taken before the splice, because afterwards the entry is the last one and
                    // its successor would be the end of the list.
                    auto next = std::next(it);
                    // Moving to the back after each level lets the other resources load a level
                    // before this one goes on.
                    _loading.splice(_loading.end(), _loading, it);
                    it = next;
                    break;
                }
                // A waiting resource keeps its place and the next one gets the remaining steps.
                if (waiting || steps >= _separateNumber) {
                    ++it;
                    break;
                }
            }
        }
        if (steps >= _separateNumber)
            return;
    }
}

} // namespace jasper::resource
