// The one registry that shares graphics resources by full name and runs the loading in pieces.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "basalt/Platform.h"

namespace jasper::scene::element {
class Shape;
class Material;
} // namespace jasper::scene::element

namespace jasper::resource {

class Resource;
class DynamicResource;
class Shader;
class ShaderFormat;
class State;
class Image;
class Texture;
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class IndexedBatch;
class VertexBufferUp;
class IndexBufferUp;
class PrimitiveBatch;
class IndexedPrimitiveBatch;
struct SeparateReader;
struct ImageRecordValues;
struct TextureRecordValues;
struct BufferRecordValues;
struct VertexDeclarationRecordValues;
struct BatchRecordValues;
struct StateRecordValues;

// Chooses a part's shaders; the base takes the State's shader name.
class ShaderSelector : public ore::Platform {
public:
    virtual ~ShaderSelector() = default;
    // Shape and material are there for overrides that choose by them. The base returns a shader
    // without adding a reference.
    virtual Shader* selectVertexShader(State* state, scene::element::Shape* shape, scene::element::Material* material);
    virtual Shader* selectPixelShader(State* state, scene::element::Shape* shape, scene::element::Material* material);
};

// Holds plain pointers whose lifetime rests on the counts in Resource: each committed resource has
// one reference from the manager. Constructor and destructor are private, so create and destroy
// are the only way to make and end it.
class ResourceManager : public ore::Platform {
public:
    // Kinds index the tables; a resource's kind follows from its type name.
    enum Kind : std::uint32_t {
        // The values index _tables, _names and kKindOfTypeName, so a reordering has to be carried
        // through all of them.
        kImage = 0,
        kTexture,
        kVertexBuffer,
        kIndexBuffer,
        kVertexDeclaration,
        kState,
        // Last of the kinds with a short name table; a new kind that needs one belongs before
        // kVertexShader, with kNamedKinds raised.
        kIndexedBatch,
        kVertexShader,
        // Has the same type name as kVertexShader and is told apart by the shader's flag.
        kPixelShader,
        kVertexBufferUp,
        kIndexBufferUp,
        kPrimitiveBatch,
        kIndexedPrimitiveBatch,
        // Not a kind but their number, 13; it sizes _tables and bounds the check in commit.
        kKindCount,
    };
    // Covers kImage to kIndexedBatch, values 0 to 6.
    static constexpr std::uint32_t kNamedKinds = 7;
    // Shader ids run from 0 to 1023, counted separately for vertex and pixel shaders.
    static constexpr std::uint16_t kShaderIds = 1024;

    static ResourceManager* create(bool keepShaderReferences);
    static void destroy();
    static ResourceManager* getInstance();

    // Takes a resource that already has its names; the create functions call it as their last
    // registering step.
    void commit(std::uint32_t kind, Resource* resource);
    // Reached from Resource when the last commit reference goes or only the manager's reference is
    // left; destroy calls it for the rest.
    void uncommit(Resource* resource);

    // Find-or-create: each returns the resource with one commit reference
    // for the caller (given back with releaseCommitRef), or null.
    Image* createImage(const ImageRecordValues& record, SeparateReader* reader);
    Image* createTestMipMapImage(const ImageRecordValues& record);
    Texture* createTexture(const TextureRecordValues& record, const char* fullName, const char* name);
    Texture* createTestMipMapTexture(const TextureRecordValues& record, const char* fullName, const char* name);
    Texture* createTexture(const char* name);
    VertexBuffer* createVertexBuffer(const BufferRecordValues& record, SeparateReader* reader);
    IndexBuffer* createIndexBuffer(const BufferRecordValues& record, SeparateReader* reader);
    VertexDeclaration* createVertexDeclaration(const VertexDeclarationRecordValues& record);
    VertexDeclaration* createVertexDeclaration(const char* name);
    State* createState(const StateRecordValues& record);
    State* createState(const char* name);
    IndexedBatch* createIndexedBatch(const BatchRecordValues& record);
    Shader* createVertexShader(const char* name, const char* source, std::uint32_t size, ShaderFormat* format,
                               const char* prefix, std::uint32_t profile);
    Shader* createPixelShader(const char* name, const char* source, std::uint32_t size, ShaderFormat* format,
                              const char* prefix, std::uint32_t profile);
    VertexBufferUp* createVertexBufferUp(const char* name);
    IndexBufferUp* createIndexBufferUp(const char* name);
    PrimitiveBatch* createPrimitiveBatch(const char* name);
    IndexedPrimitiveBatch* createIndexedPrimitiveBatch(const char* name);
    // Name and commit a resource the caller made; the caller keeps its reference.
    void commitImage(const char* name, Image* image);
    void commitTexture(const char* name, Texture* texture);

    // Lookups by full name; no reference is added.
    Image* findImage(const char* name) const;
    Texture* findTexture(const char* name) const;
    VertexBuffer* findVertexBuffer(const char* name) const;
    IndexBuffer* findIndexBuffer(const char* name) const;
    VertexDeclaration* findVertexDeclaration(const VertexDeclarationRecordValues& record) const;
    State* findState(const char* name) const;
    IndexedBatch* findIndexedBatch(const char* name) const;
    Shader* findVertexShader(const char* name) const;
    Shader* findPixelShader(const char* name) const;
    VertexBufferUp* findVertexBufferUp(const char* name) const;
    IndexBufferUp* findIndexBufferUp(const char* name) const;
    PrimitiveBatch* findPrimitiveBatch(const char* name) const;
    IndexedPrimitiveBatch* findIndexedPrimitiveBatch(const char* name) const;
    Image* findImageByFileName(const char* fileName) const;
    // Short names of kinds 0 to 6 may repeat: walk the resources of one name.
    Resource* findFirstByName(std::uint32_t kind, const char* name);
    // Continues the walk of findFirstByName and returns null at its end. Uncommitting the resource
    // the walk stands on ends the walk, so fetch the next one first.
    Resource* findNextByName();

    // Equal element lists give equal keys, which is what lets declarations be shared by layout.
    static std::string makeVertexDeclarationKey(const VertexDeclarationRecordValues& record);

    void setSeparateParameter(std::uint32_t size, std::uint32_t number);
    std::uint32_t getSeparateSize() const { return _separateSize; }
    std::uint32_t getSeparateNumber() const { return _separateNumber; }
    // Zero becomes 1, so the sector size is never 0.
    void setSectorSize(std::uint32_t n) { _sectorSize = n != 0 ? n : 1; }
    std::uint32_t getSectorSize() const { return _sectorSize; }
    void setShaderSelector(ShaderSelector* selector);
    // Never null: it starts at the built-in selector, and setShaderSelector replaces null with
    // that one.
    ShaderSelector* getShaderSelector() const { return _selector; }
    // The selectors a mesh of the shading layer selects with, one for 2D
    // and one for 3D meshes; null leaves such a mesh on the current one.
    void setMeshSelectors(ShaderSelector* selector2D, ShaderSelector* selector3D)
    {
        _meshSelectors[0] = selector2D;
        _meshSelectors[1] = selector3D;
    }
    // May be null, unlike getShaderSelector.
    ShaderSelector* getMeshSelector(bool twoD) const { return _meshSelectors[twoD ? 0 : 1]; }

    void addLoading(DynamicResource* resource);
    void removeLoading(DynamicResource* resource);
    std::size_t getLoadingCount() const { return _loading.size(); }
    // Once a frame, right after the sync point.
    void updateLoading();

private:
    explicit ResourceManager(bool keepShaderReferences);
    ~ResourceManager();
    Shader* createShader(std::uint32_t kind, const char* name, const char* source, std::uint32_t size,
                         ShaderFormat* format, const char* prefix, std::uint32_t profile, int line);
    Resource* find(std::uint32_t kind, const char* name) const;
    // Like find, but a hit is counted as a new commit reference for the caller.
    Resource* findShared(std::uint32_t kind, const std::string& fullName);
    // Defined in the source file, so it can be instantiated only there.
    template <class R>
    R* createNamed(std::uint32_t kind, const char* name, bool shortName, int line);
    std::int32_t kindOf(Resource* resource) const;

    // A list because updateLoading erases and moves entries while walking, which leaves iterators
    // to the other entries valid.
    std::list<DynamicResource*> _loading;
    // In KB; setSeparateParameter keeps it at 4 or more.
    std::uint32_t _separateSize = 8;
    // Steps per updateLoading call, at least 1.
    std::uint32_t _separateNumber = 16;
    std::uint32_t _sectorSize = 1;
    // Part of the manager, so the fallback lives as long as _selector may point to it.
    ShaderSelector _defaultSelector;
    ShaderSelector* _selector = &_defaultSelector;
    ShaderSelector* _meshSelectors[2] = {nullptr, nullptr};
    // One map per kind, from full name to resource, so equal names in different kinds don't
    // collide.
    std::map<std::string, Resource*> _tables[kKindCount];
    // Holds the same resources as the first seven tables, by short name; commit and uncommit
    // change both together.
    std::multimap<std::string, Resource*> _names[kNamedKinds];
    std::map<std::string, Image*> _files;
    // The current entry and the end of the walk by short name; equal when no walk is active.
    std::multimap<std::string, Resource*>::iterator _walk, _walkEnd;
    // Where the search for a free id begins, not an id known to be free.
    std::uint16_t _nextShaderId[2] = {0, 0}; // vertex, pixel
    // Fixed at construction: createShader adds the extra reference and uncommit drops it by this
    // same flag, so a change in between would unbalance the counts.
    bool _keepShaderReferences = false;
};

} // namespace jasper::resource
