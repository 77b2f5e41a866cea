// The shader manager: one compile per key, built-in sources or a shader directory, user shaders with includes.
#include "zircon/resource/ShaderManager.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "basalt/CheckReport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderLoder.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/resource/ShaderLogger.h"
#include "zircon/resource/ShaderSelector.h"
#include "zircon/resource/ShaderSourceGenerator.h"
#include "zircon/resource/UserShaderProvider.h"
#include "zircon/resource/format/PS2D.h"
#include "zircon/resource/format/PS3D.h"
#include "zircon/resource/format/PSEffect.h"
#include "zircon/resource/format/VS2D.h"
#include "zircon/resource/format/VS3D.h"

namespace zircon::resource {

namespace {

const char* const kSourcePath = "..\\..\\src\\zircon\\resource\\ShaderManager";

// May be null; the three request paths that use it test for that before any lookup.
jasper::resource::ResourceManager* registry() { return jasper::resource::ResourceManager::getInstance(); }

std::string fileNameOf(std::uint32_t type, bool vertex)
{
    if (type == ShaderType_3D || type == ShaderType_2D)
        return std::string("OnyxShader") + (vertex ? "VS" : "PS") + (type == ShaderType_2D ? "2D" : "") + ".cg";
    const char* name = getPostEffectName(type);
    return std::string("OnyxShader") + (name != nullptr ? name : "") + ".cg";
}

// The path's folder with its separator: the last backslash, else the last slash.
std::string directoryOf(const std::string& path)
{
    // The separator is kept so that an include name can be appended directly. A slash counts only
    // when there is no backslash, and a bare file name gives an empty folder.
    std::size_t at = path.rfind('\\');
    if (at == std::string::npos)
        at = path.rfind('/');
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

} // namespace

ShaderManager::ShaderManager() = default;

// The manager owns its logger, the kept shader holders and the selectors. The holders are released
// by reference, in place, before the list that contains them is cleared.
ShaderManager::~ShaderManager()
{
    delete _shaderLogger;
    _shaderLogger = nullptr;
    for (jasper::resource::ShaderLoder& holder : _compiledShaders)
        holder.release();
    _compiledShaders.clear();
    _builtinSources.clear();
    _selector3D.reset();
    _selector2D.reset();
}

// Null while there is no environment, so callers have to test the result.
ShaderManager* ShaderManager::getInstance()
{
    ShaderEnvironment* environment = ShaderEnvironment::getInstance();
    return environment != nullptr ? environment->getShaderManager() : nullptr;
}

// Calls the delegates of one kind in the order they were added; without a manager, or with an
// unknown kind, it does nothing. The list is walked in place, so a callback must not add or remove
// delegates of the same kind.
void ShaderManager::callFormatCallbacks(std::uint32_t kind, jasper::scene::element::Mesh* mesh, std::uint32_t shape,
                                        jasper::scene::element::Material* material, void* user)
{
    ShaderManager* manager = getInstance();
    if (manager == nullptr || kind >= std::size(manager->_delegateLists))
        return;
    for (const FormatDelegate& delegate : manager->_delegateLists[kind])
        if (delegate.function != nullptr)
            delegate.function(delegate.context, mesh, shape, material, user);
}

// Must run before shaders are requested without a shader directory, because compile then looks
// only in the map filled here. The map is cleared first, so a second call starts from the built-in
// sources again.
void ShaderManager::initialize()
{
    _semiHdrRange = 2.2f;
    _selector3D = std::make_unique<ShaderSelector>(this);
    _selector2D = std::make_unique<ShaderSelector2D>(this);
    _builtinSources.clear();
    for (std::uint32_t i = 0; i < kBuiltinSourceCount; ++i)
        _builtinSources[getBuiltinFileName(i)] = getBuiltinSource(i);
}

// Takes ownership: the logger must come from new, and the one before it is deleted here. The early
// return protects a logger that is set twice, which would otherwise be deleted and then kept. Null
// turns logging off.
void ShaderManager::setShaderLogger(ShaderLogger* logger)
{
    if (logger == _shaderLogger)
        return;
    delete _shaderLogger;
    _shaderLogger = logger;
}

// The same delegate added twice is called twice, and an unknown kind is ignored.
void ShaderManager::addDelegate(std::uint32_t kind, const FormatDelegate& delegate)
{
    if (kind < std::size(_delegateLists))
        _delegateLists[kind].push_back(delegate);
}

void ShaderManager::removeDelegate(std::uint32_t kind, const FormatDelegate& delegate)
{
    if (kind >= std::size(_delegateLists))
        return;
    auto& list = _delegateLists[kind];
    // Removes only the first equal entry, so each add needs its own remove.
    auto at = std::find(list.begin(), list.end(), delegate);
    if (at != list.end())
        list.erase(at);
}

jasper::resource::Shader* ShaderManager::getVertexShader(const ShaderFlagSet& flags)
{
    return getShader(ShaderType_3D, true, flags);
}

jasper::resource::Shader* ShaderManager::getPixelShader(const ShaderFlagSet& flags)
{
    return getShader(ShaderType_3D, false, flags);
}

jasper::resource::Shader* ShaderManager::getVertexShader2D(const ShaderFlagSet& flags)
{
    return getShader(ShaderType_2D, true, flags);
}

jasper::resource::Shader* ShaderManager::getPixelShader2D(const ShaderFlagSet& flags)
{
    return getShader(ShaderType_2D, false, flags);
}

// Turns the flags into a text key and asks the registry first; only a miss is logged, checked,
// given a prelude and compiled. Vertex and pixel shaders are looked up separately, so the same key
// text can exist for both stages.
jasper::resource::Shader* ShaderManager::getShader(std::uint32_t type, bool vertex, const ShaderFlagSet& flags)
{
    jasper::resource::ResourceManager* resources = registry();
    if (resources == nullptr)
        return nullptr;
    const bool is2D = type == ShaderType_2D;
    const std::string key = makeShaderKey(flags, is2D);
    if (jasper::resource::Shader* hit =
            vertex ? resources->findVertexShader(key.c_str()) : resources->findPixelShader(key.c_str()))
        return hit;
    // 2D requests are neither logged nor checked.
    if (!is2D) {
        if (_shaderLogger != nullptr)
            _shaderLogger->logShader(vertex, flags);
        checkShaderConditions(flags, vertex, false);
    }
    std::string prelude;
    writeFlagDefines(flags, _semiHdrRange, &prelude);
    jasper::resource::ShaderFormat* format = nullptr;
    // The cast gives both arms of the choice one type; pointers to two different format classes
    // have no common type by themselves.
    if (is2D)
        format = vertex ? static_cast<jasper::resource::ShaderFormat*>(format::VS2D::getInstance())
                        : format::PS2D::getInstance();
    else
        format = vertex ? static_cast<jasper::resource::ShaderFormat*>(format::VS3D::getInstance())
                        : format::PS3D::getInstance();
    return compile(type, vertex, key, format, prelude);
}

jasper::resource::Shader* ShaderManager::getUserVertexShader(const ShaderFlagSet& flags,
                                                            jasper::resource::State* state,
                                                            jasper::scene::element::Shape* shape,
                                                            jasper::scene::element::Material* material)
{
    return getUserShader(true, flags, state, shape, material);
}

jasper::resource::Shader* ShaderManager::getUserPixelShader(const ShaderFlagSet& flags, jasper::resource::State* state,
                                                           jasper::scene::element::Shape* shape,
                                                           jasper::scene::element::Material* material)
{
    return getUserShader(false, flags, state, shape, material);
}

// Asks the provider for a user shader and falls back to the built-in one when there is no
// provider, no path, or no shader from the compile. The caller therefore gets a usable substitute
// where one exists instead of a failure.
jasper::resource::Shader* ShaderManager::getUserShader(bool vertex, const ShaderFlagSet& flags,
                                                      jasper::resource::State* state,
                                                      jasper::scene::element::Shape* shape,
                                                      jasper::scene::element::Material* material)
{
    jasper::resource::ResourceManager* resources = registry();
    if (_userShaderProvider != nullptr && resources != nullptr) {
        UserShaderDescriptor descriptor;
        if (vertex)
            _userShaderProvider->fillVertexShader(&descriptor, state, shape, material);
        else
            _userShaderProvider->fillPixelShader(&descriptor, state, shape, material);
        // An empty path is the provider's way of saying that it has no shader for this draw; no
        // warning is given then.
        if (!descriptor.path.empty()) {
            const std::string key = makeShaderKey(flags, false);
            // The name in front keeps user shaders apart from built-in ones with the same flags;
            // without a name the result is "UserShader_" and the key. The path and the extra text
            // take no part in the lookup, so different sources need different names.
            const std::string name = (descriptor.name.empty() ? std::string("UserShader") : descriptor.name) + "_" + key;
            std::string prelude;
            writeFlagDefines(flags, _semiHdrRange, &prelude);
            // Placed after the flag defines so that the extra text can use them, with line feeds
            // around it to keep it on lines of its own.
            if (!descriptor.extra.empty())
                prelude += "\n" + descriptor.extra + "\n";
            jasper::resource::Shader* shader =
                vertex ? resources->findVertexShader(name.c_str()) : resources->findPixelShader(name.c_str());
            if (shader != nullptr)
                return shader;
            // Logged before the compile, so a user shader that then fails is recorded too.
            if (_shaderLogger != nullptr)
                _shaderLogger->logUserShader(vertex, flags, descriptor);
            shader = compileUser(descriptor, vertex, name, prelude);
            if (shader != nullptr)
                return shader;
            if (vertex)
                ore::logCheckWarning("oreShader", "requested to get UserVertexShader. but returned nothing.", "psel",
                                     kSourcePath, 653);
            else
                ore::logCheckWarning("oreShader", "requested to get UserPixelShader. but returned nothing.", "psel",
                                     kSourcePath, 677);
        }
    }
    // The flags are constant, so the bit is cleared in a copy. Without it the key equals that of
    // an ordinary request, and the fallback shares the shader already compiled for those flags.
    ShaderFlagSet builtin = flags;
    builtin.clear(DSF_Use_UserShader);
    return vertex ? getVertexShader(builtin) : getPixelShader(builtin);
}

// The source builder yields the prelude and the key together, so both are made even when the
// registry already has the shader. Post effects exist as pixel shaders only.
jasper::resource::Shader* ShaderManager::getPostEffectShader(std::uint32_t type, const ShaderFlagSet& flags)
{
    std::string prelude, key;
    if (!buildPostEffectSource(type, flags, _semiHdrRange, &prelude, &key, 841))
        return nullptr;
    jasper::resource::ResourceManager* resources = registry();
    if (resources == nullptr)
        return nullptr;
    if (jasper::resource::Shader* hit = resources->findPixelShader(key.c_str()))
        return hit;
    return compile(type, false, key, format::PSEffect::getInstance(), prelude);
}

// Compiles one of the manager's own sources. Once a shader directory is set, it is the only place
// searched: a file that fails to load gives null, with no return to the built-in text.
jasper::resource::Shader* ShaderManager::compile(std::uint32_t type, bool vertex, const std::string& key,
                                                 jasper::resource::ShaderFormat* format, const std::string& prelude)
{
    const std::string file = fileNameOf(type, vertex);
    if (!_shaderDirectory.empty()) {
        jasper::resource::ShaderLoder holder;
        // The loader reports "couldn't open file." itself.
        if (!holder.loadFromFile((_shaderDirectory + "/" + file).c_str(), key.c_str(), format, prelude.c_str(), 0))
            return nullptr;
        // The copy goes into the list before the local holder is released, so the shader stays
        // held throughout. The pointer returned belongs to the list's copy and must not be freed
        // by the caller.
        _compiledShaders.push_back(holder);
        holder.release();
        return _compiledShaders.back().getShader();
    }
    auto found = _builtinSources.find(file);
    if (found == _builtinSources.end() || found->second.text == nullptr)
        return nullptr;
    // The sources are stored plainly (parameter 0), so the text is used as it stands.
    const std::string source(found->second.text, found->second.size);
    // The stored text comes with a size; copying it into a string adds the closing zero that keep
    // relies on to measure it.
    return keep(source.c_str(), key, format, prelude);
}

// Shared last step for built-in and user sources: creates the shader under the given name and
// keeps its holder until the manager is destroyed.
jasper::resource::Shader* ShaderManager::keep(const char* source, const std::string& name,
                                              jasper::resource::ShaderFormat* format, const std::string& prelude)
{
    jasper::resource::ShaderLoder holder;
    // The length passed includes the closing zero. As it is measured with strlen, a zero inside
    // the text would end the source there.
    holder.createFromSource(source, std::uint32_t(std::strlen(source) + 1), name.c_str(), format, prelude.c_str(), 0);
    if (holder.getShader() == nullptr)
        return nullptr;
    _compiledShaders.push_back(holder);
    holder.release();
    return _compiledShaders.back().getShader();
}

// Replaces each include directive by the text of its file and returns the expanded copy. Nested
// includes are resolved against the same folder as the first file, not against the folder of the
// file that names them.
std::string ShaderManager::expandIncludes(const std::string& directory, const std::string& source,
                                          const std::string& rootPath)
{
    static const std::string kDirective = "#include";
    std::string text = source;
    // A file that includes itself, or files that include each other, would
    // be expanded without end: each file is taken once, and only so many.
    std::set<std::string> included{rootPath};
    std::uint32_t expansions = 0;
    bool limitReported = false;
    // The position is not moved on between rounds: each round first erases the directive it found,
    // which is what guarantees progress.
    for (std::size_t at = text.find(kDirective); at != std::string::npos; at = text.find(kDirective, at)) {
        // The line feed itself is not erased, so the inserted text stays separate from the line
        // that follows.
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t open = text.find('"', at + kDirective.size());
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
        const std::string file = close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
        text.erase(at, end - at);
        if (file.empty())
            continue;
        const std::string path = directory + file;
        // Paths are compared as plain text, so two spellings of one file count as two files; the
        // limit below still ends such a chain.
        if (included.count(path) != 0) {
            ore::logCheckWarning("oreShader", "include skipped: file already included.", "warn", kSourcePath, 1150);
            continue;
        }
        // Beyond the limit the remaining directives are still erased, but only the first of them
        // is reported.
        if (expansions >= kIncludeLimit) {
            if (!limitReported)
                ore::logCheckWarning("oreShader", "include skipped: too many includes.", "warn", kSourcePath, 1154);
            limitReported = true;
            continue;
        }
        std::string inserted;
        // A failed load neither counts towards the limit nor marks the path as included.
        if (!_loader->load(path, &inserted))
            continue; // a missing include file is dropped
        included.insert(path);
        ++expansions;
        // Inserted at the place where the next search begins, so directives inside the new text
        // are found in turn.
        text.insert(at, inserted);
    }
    return text;
}

// Loads the user's file, expands its includes and hands the text to keep. Null means that the file
// did not open or that no shader came out, and getUserShader then falls back.
jasper::resource::Shader* ShaderManager::compileUser(const UserShaderDescriptor& descriptor, bool vertex,
                                                     const std::string& name, const std::string& prelude)
{
    const std::string directory = directoryOf(descriptor.path);
    std::string text;
    if (!_loader->load(descriptor.path, &text)) {
        ore::logCheckWarning("oreGfx", "couldn't open file.", "warn", kSourcePath, 1113);
        return nullptr;
    }
    // Passing the file's own path marks it as already included, so it cannot pull itself in.
    text = expandIncludes(directory, text, descriptor.path);
    // A format given by the user wins; otherwise the stage's standard 3D format is used, the same
    // as for built-in shaders.
    jasper::resource::ShaderFormat* format = descriptor.format;
    if (format == nullptr)
        format = vertex ? static_cast<jasper::resource::ShaderFormat*>(format::VS3D::getInstance())
                        : format::PS3D::getInstance();
    return keep(text.c_str(), name, format, prelude);
}

} // namespace zircon::resource
