// The resource kinds: model, 3D animation, texture, Bramble bytes, 2D animation scene and crop table, global environment.
#include "GameLib/Resource.h"

#include "GameLib/BrambleData.h"

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "jade_jasper/AnimDatabase.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ModelLoader.h"
#include "zircon/GlobalEnv.h"
#include "zircon/cjasper/ModelLoader.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace glb {

// Turns a file name into a resource kind and a kind into the object that holds the loaded data. A
// name goes through extensionOf and kindOfExtension to a number, and Resource::make builds the
// matching, still empty, class. The caller then passes the file's bytes to create and reads the
// result through the one getter its class overrides for that kind of data. The classes share one
// life cycle: create refuses while data is held, and destroy frees it and reports false when there
// was none.
bool extensionOf(const std::string& name, std::string& out)
{
    const std::size_t dot = name.rfind('.');
    // "Hero.DDS" gives "dds", a bare "dds" gives itself, and "Hero." gives an empty string, which
    // matches no kind.
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    // Tested before out is touched, so a refused name leaves the caller's string as it was.
    if (ext.size() > kMaxExtensionLength)
        return false;
    out.resize(ext.size());
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (std::size_t i = 0; i < ext.size(); ++i)
        out[i] = char(std::tolower(static_cast<unsigned char>(ext[i])));
    return true;
}

ResourceKind kindOfExtension(const std::string& e)
{
    static const char* const kWords[] = {"tpo", "jdc", "dds", "brm", "mcn", "mcr", "geo", "gex"};
    // The position in the table is the kind, except that the last two share one: "mcr" at 5 gives
    // 5, "geo" at 6 and "gex" at 7 both give 6. The order must stay in step with Resource::make.
    for (int i = 0; i < 8; ++i)
        if (e == kWords[i])
            return i < 6 ? i : 6;
    return kKindNone;
}

ResourceKind kindOfName(const std::string& name)
{
    std::string ext;
    // An extension that is too long is treated like an unknown one.
    if (!extensionOf(name, ext))
        return kKindNone;
    return kindOfExtension(ext);
}

namespace {

class ModelResource : public Resource {
public:
    // The base destructor cannot free the loader, since this part of the object is gone by then,
    // so each class that holds a pointer calls its own destroy here.
    ~ModelResource() override { destroy(); }
    bool create(const void* data, std::uint32_t size) override
    {
        if (_loader != nullptr)
            return false;
        // Framework meshes and shapes, so each pass of a scene unit can select its own shaders for them.
        auto* loader = new zircon::cjasper::ModelLoader;
        // Without a settings object the loader keeps its own default for shadows.
        if (const Settings* settings = getSettingsObject())
            loader->setShadowSupport(settings->getU32("ShadowSupport") != 0);
        // Every shape takes its diffuse colour per object, whatever its material says.
        loader->setForceDiffuse(true);
        // Stored before loading so that destroy can clean up after a failure and leave the pointer
        // null for another try.
        _loader = loader;
        // The file request's buffer goes once the resource is ready, so the
        // loader keeps its own copy.
        if (!_loader->createFromMemory(data, size, true)) {
            destroy();
            return false;
        }
        return true;
    }
    bool destroy() override
    {
        if (_loader == nullptr)
            return false;
        delete _loader;
        _loader = nullptr;
        return true;
    }
    // A successful create is not enough for a model: it is ready only once the loader's pending
    // state is no longer 0. The other classes here keep the base answer, true.
    bool isReady() override { return _loader != nullptr && _loader->getPendingState() != 0; }
    jasper::resource::ModelLoader* getModel() override { return _loader; }

private:
    jasper::resource::ModelLoader* _loader = nullptr;
};

class AnimeResource : public Resource {
public:
    ~AnimeResource() override { destroy(); }
    bool create(const void* data, std::uint32_t size) override
    {
        if (_database != nullptr)
            return false;
        // The database copies what it keeps; it takes the lowest free id.
        _database = jade::createAnimDatabase(data, size, 0);
        // On failure the pointer stays null, so create may be called again.
        return _database != nullptr;
    }
    bool destroy() override
    {
        if (_database == nullptr)
            return false;
        // Given back through release rather than delete, as are the image, the scene and the crop
        // table below.
        _database->release();
        _database = nullptr;
        return true;
    }
    jade::AnimDatabase* getAnime() override { return _database; }

private:
    jade::AnimDatabase* _database = nullptr;
};

class TextureResource : public Resource {
public:
    ~TextureResource() override { destroy(); }
    bool create(const void* data, std::uint32_t size) override
    {
        if (_image != nullptr)
            return false;
        _image = jasper::resource::Image::create();
        if (_image == nullptr)
            return false;
        if (!_image->createFromMemory(data, size)) {
            // Drops the image that was created but not filled; otherwise the next create would be
            // refused and getTexture would return it.
            destroy();
            return false;
        }
        return true;
    }
    bool destroy() override
    {
        if (_image == nullptr)
            return false;
        _image->release();
        _image = nullptr;
        return true;
    }
    jasper::resource::Image* getTexture() override { return _image; }

private:
    jasper::resource::Image* _image = nullptr;
};

// Keeps a plain copy of the file instead of an engine object. An empty vector stands for "nothing
// held", and it frees itself, so no destructor is needed.
class BrambleResource : public Resource {
public:
    bool create(const void* data, std::uint32_t size) override
    {
        if (!_bytes.empty() || data == nullptr)
            return false;
        const auto* p = static_cast<const std::uint8_t*>(data);
        _bytes.assign(p, p + size);
        return true;
    }
    bool destroy() override
    {
        if (_bytes.empty())
            return false;
        // Swapping with a temporary gives the memory back at once, whereas clear would keep the
        // capacity.
        std::vector<std::uint8_t>().swap(_bytes);
        return true;
    }
    const std::uint8_t* getBrambleBytes(std::uint32_t& size) override
    {
        // The size is written in either case, 0 along with a null pointer. The pointer is good
        // until destroy.
        size = std::uint32_t(_bytes.size());
        return _bytes.empty() ? nullptr : _bytes.data();
    }
    BrambleDocumentRef* getBrambleDocument() override { return &_document; }
    // Counts 0, 1, 2 and so on for the life of this resource; destroy does not start it again.
    std::int32_t nextBrambleNumber() override { return _numbers++; }

private:
    std::vector<std::uint8_t> _bytes;
    BrambleDocumentRef _document;
    std::int32_t _numbers = 0;
};

class MicaSceneResource : public Resource {
public:
    ~MicaSceneResource() override { destroy(); }
    bool create(const void* data, std::uint32_t size) override
    {
        if (_scene != nullptr)
            return false;
        // The scene pointer alone records success, so a null result leaves the resource empty and
        // open to another create.
        _scene = mica::Scene::createFromMemory(data, size);
        return _scene != nullptr;
    }
    bool destroy() override
    {
        if (_scene == nullptr)
            return false;
        _scene->release();
        _scene = nullptr;
        return true;
    }
    mica::Scene* getMicaScene() override { return _scene; }

private:
    mica::Scene* _scene = nullptr;
};

class MicaTexCropResource : public Resource {
public:
    ~MicaTexCropResource() override { destroy(); }
    bool create(const void* data, std::uint32_t size) override
    {
        if (_crops != nullptr)
            return false;
        _crops = mica::TexCrops::createFromMemory(data, size);
        return _crops != nullptr;
    }
    bool destroy() override
    {
        if (_crops == nullptr)
            return false;
        _crops->release();
        _crops = nullptr;
        return true;
    }
    mica::TexCrops* getMicaTexCrop() override { return _crops; }

private:
    mica::TexCrops* _crops = nullptr;
};

class GlobalEnvResource : public Resource {
public:
    ~GlobalEnvResource() override { destroy(); }
    bool create(const void* data, std::uint32_t size) override
    {
        if (_env != nullptr)
            return false;
        _env = new zircon::GlobalEnv;
        _env->load(data, size);
        return true;
    }
    bool destroy() override
    {
        if (_env == nullptr)
            return false;
        // The environment was made with new and belongs to this object alone, so it is deleted,
        // not released.
        delete _env;
        _env = nullptr;
        return true;
    }
    zircon::GlobalEnv* getGlobalEnv() override { return _env; }

private:
    zircon::GlobalEnv* _env = nullptr;
};

} // namespace

// The caller owns the new object, which holds nothing until create is called. kKindNone and
// numbers above 6 give null, so the result must be tested.
Resource* Resource::make(ResourceKind kind)
{
    switch (kind) {
    case 0:
        return new ModelResource;
    case 1:
        return new AnimeResource;
    case 2:
        return new TextureResource;
    case 3:
        return new BrambleResource;
    case 4:
        return new MicaSceneResource;
    case 5:
        return new MicaTexCropResource;
    case 6:
        return new GlobalEnvResource;
    default:
        return nullptr;
    }
}

} // namespace glb
