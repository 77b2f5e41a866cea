// The simple animation player: plays bound animation databases on one model's scene nodes and materials.
#include "jade_jasper/SimpleAnim.h"

#include <cmath>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/JadeSystem.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"

namespace jade {

namespace {
// Binds databases to numbered slots and writes their sampled transforms and material values to one
// model. Binding resolves names to indices once, so that each update can go from node or material
// straight to its curve. An update poses the model from the active slots, advances them, refreshes
// the scene tree and then discards the queued blends. Node order in the tree, captured at
// construction, is the common index for the node tables, rotation cache, blend weights and saved
// translations, so the tree must keep its nodes while the player lives.
constexpr const char* kSource = "src/jade_jasper/SimpleAnim.cpp";
// The float machine epsilon, 2 to the power -23; a frame fraction no larger than this counts as
// lying on a key.
constexpr float kEpsilon = 1.1920929e-7f;
using jasper::scene::element::Material;
using jasper::scene::element::SceneNode;

// q and -q are the same rotation; choosing the one with w at or above 0 gives blending a
// consistent sign to start from.
agate::Quaternion positiveW(const agate::Quaternion& q)
{
    return q.w < 0.0f ? agate::Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
}

// The order opacity, diffuse, ambient, specular, emissive is also the order of
// MaterialIndex::index, so bind() and applyMaterials() depend on it.
const char* channelName(const jadeSystem* s, int c)
{
    if (s == nullptr)
        return "";
    switch (c) {
    case 0:
        return s->getOpacityName();
    case 1:
        return s->getDiffuseName();
    case 2:
        return s->getAmbientName();
    case 3:
        return s->getSpecularName();
    default:
        return s->getEmissiveName();
    }
}

// A null on either side is no match, so two unnamed objects do not pair up.
bool sameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }
} // namespace

std::int32_t NodeAnimTable::get(std::uint32_t nodeIndex) const
{
    if (nodeIndex >= _uNodeNum) {
        ore::logFailedCheck("oreAnim", "Index is too large.", "nodeIndex < _uNodeNum", kSource, __LINE__);
        return -1;
    }
    return _elements[nodeIndex];
}

SimpleAnim::SimpleAnim(jasper::scene::element::SceneTree* model, std::uint32_t maxAnimation, bool keepTranslation)
    : SimpleAnimBase(maxAnimation), _model(model), _ppAnimationArray(maxAnimation, nullptr),
      _ppModelAnimationArray(maxAnimation, nullptr), _nodeTables(maxAnimation, nullptr),
      _modelTables(maxAnimation, nullptr), _databases(maxAnimation, nullptr), _keepTranslation(keepTranslation)
{
    _names.init(int(maxAnimation), 0);
    // The position a node gets here is its index in every per-node array.
    if (model != nullptr)
        for (jasper::tree::Node* n = model->getRoot(); n != nullptr; n = n->getNext())
            _nodes.push_back(static_cast<SceneNode*>(n));
    _nodeNumber = std::uint32_t(_nodes.size());
    _rotationCache.resize(_nodeNumber);
    _blends.resize(kBlendCapacity);
    for (Blend& b : _blends)
        b.weights.assign(_nodeNumber, 0.0f);
    setLocalMode(false);
    // Elements 3, 7 and 11 are the translation column of the 3x4 matrix. They are taken now,
    // before any animation has overwritten the node matrices.
    if (keepTranslation)
        for (SceneNode* n : _nodes) {
            const agate::Matrix34& m = n->getMatrix();
            _savedTranslations.push_back({m.m[3], m.m[7], m.m[11]});
        }
}

SimpleAnim::~SimpleAnim() { removeAll(); }

// A material used by several shapes appears once for each of them, so whatever is done per entry
// must bear repeating.
std::vector<Material*> SimpleAnim::allMaterials() const
{
    std::vector<Material*> list;
    if (_model == nullptr)
        return list;
    for (std::uint32_t m = 0; m < _model->getMeshNumber(); ++m) {
        jasper::scene::element::Mesh* mesh = _model->getMesh(m);
        for (std::uint32_t s = 0; mesh != nullptr && s < mesh->getShapeNumber(); ++s)
            if (Material* material = mesh->getShape(s)->getMaterial())
                list.push_back(material);
    }
    return list;
}

// The slot holds a reference on the database until remove(), which keeps the borrowed bridges
// alive. Fails when the id is bad, the slot is taken or the database has neither a node nor a
// material bridge.
bool SimpleAnim::bind(std::uint32_t id, AnimDatabase* database, bool flip)
{
    if (!checkId(id))
        return false;
    if (database == nullptr || _ppAnimationArray[id] != nullptr || _ppModelAnimationArray[id] != nullptr) {
        ore::logFailedCheck("oreAnim", "invalid argument.", "pDB != 0 && slot is free", kSource, __LINE__);
        return false;
    }
    _ppAnimationArray[id] = database->_nodeBridge;
    _ppModelAnimationArray[id] = database->_materialBridge;
    // Both entries are still null here, so the slot stays free and no reference has been taken.
    if (_ppAnimationArray[id] == nullptr && _ppModelAnimationArray[id] == nullptr)
        return false;
    _databases[id] = database;
    database->addRef();
    auto* nodes = new NodeAnimTable(_nodeNumber, flip);
    if (AnimationBridge* b = _ppAnimationArray[id])
        for (std::uint32_t i = 0; i < _nodeNumber; ++i) {
            // A full-name match wins wherever it stands; a short name is only the fallback, and
            // the first one found is kept. With a short match at element 2 and a full match at
            // element 5, the node gets 5.
            std::int32_t byName = -1;
            for (std::uint32_t e = 0; e < b->getTransformAnimNumber(); ++e) {
                const char* name = b->getElement(e)->name;
                if (sameName(name, _nodes[i]->getFullName())) {
                    nodes->set(i, std::int32_t(e));
                    byName = -1;
                    break;
                }
                if (byName < 0 && sameName(name, _nodes[i]->getName()))
                    byName = std::int32_t(e);
                // The fallback is stored only at the last element, once no full name can turn up
                // any more.
                if (e + 1 == b->getTransformAnimNumber() && byName >= 0)
                    nodes->set(i, byName);
            }
        }
    _nodeTables[id] = nodes;
    auto* model = new ModelAnimTable;
    const jadeSystem* system = jadeSystem::getInstance();
    if (ModelAnimationBridge* m = _ppModelAnimationArray[id]) {
        const std::vector<Material*> materials = allMaterials();
        // Several materials may answer to one name; all are kept, and the first one's state stands
        // for them where an index is needed.
        auto named = [&](const char* name) {
            std::vector<Material*> list;
            for (Material* material : materials) {
                jasper::resource::State* state = material->getState();
                if (state != nullptr && (sameName(state->getFullName(), name) || sameName(state->getName(), name)))
                    list.push_back(material);
            }
            return list;
        };
        model->materials.resize(m->getMaterialCount());
        for (std::uint32_t e = 0; e < m->getMaterialCount(); ++e) {
            ModelAnimTable::MaterialIndex& t = model->materials[e];
            t.materials = named(m->getMaterialElement(e)->name);
            t.state = t.materials.empty() ? nullptr : t.materials.front()->getState();
            // Channels that share a parameter name share its index.
            for (int c = 0; c < 5 && t.state != nullptr; ++c)
                t.index[c] = t.state->getUserParameterIndex(channelName(system, c));
        }
        model->textures.resize(m->getUVCount());
        for (std::uint32_t e = 0; e < m->getUVCount(); ++e) {
            const uvOffsetElement* u = m->getUVOffsetElement(e);
            ModelAnimTable::TextureIndex& t = model->textures[e];
            t.materials = named(u->name);
            t.state = t.materials.empty() ? nullptr : t.materials.front()->getState();
            const char* scroll = system != nullptr ? system->getUVScrollName(u->uvSet) : "";
            // -1 marks a scroll without a usable parameter, which local mode skips in
            // applyMaterials().
            t.index = t.state != nullptr && scroll[0] != 0 ? t.state->getUserParameterIndex(scroll) : -1;
        }
    }
    _modelTables[id] = model;
    _slots[id] = Slot{};
    _slots[id].length = float(database->getFrameNumber());
    _names.insert(database->getAnimationName(), id);
    ++_boundNumber;
    return true;
}

void SimpleAnim::remove(std::uint32_t id)
{
    if (!checkId(id))
        return;
    if (_ppAnimationArray[id] == nullptr && _ppModelAnimationArray[id] == nullptr) {
        ore::logFailedCheck("oreAnim", "invalid id.", "_ppAnimationArray[id] || _ppModelAnimationArray[id]", kSource,
                            __LINE__);
        return;
    }
    // The map entry is removed before the release, since the name belongs to the database and this
    // may be its last reference.
    if (_databases[id] != nullptr) {
        const int at = _names.find(_databases[id]->getAnimationName());
        if (at != _names.end())
            _names.remove(at);
        _databases[id]->release();
        _databases[id] = nullptr;
    }
    _ppAnimationArray[id] = nullptr;
    _ppModelAnimationArray[id] = nullptr;
    delete _nodeTables[id];
    delete _modelTables[id];
    _nodeTables[id] = nullptr;
    _modelTables[id] = nullptr;
    _slots[id] = Slot{};
    --_boundNumber;
}

void SimpleAnim::removeAll()
{
    // Empty slots are passed over because remove() reports them as an error.
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        if (_ppAnimationArray[id] != nullptr || _ppModelAnimationArray[id] != nullptr)
            remove(id);
    _boundNumber = 0;
}

// Turns the parameter override on each material on for shared mode and off for local mode. It has
// to agree with where applyMaterials() writes: the materials themselves when not local, their
// resource state when local.
void SimpleAnim::setLocalMode(bool local)
{
    _localMode = local;
    const jadeSystem* system = jadeSystem::getInstance();
    if (system == nullptr)
        return;
    for (Material* material : allMaterials()) {
        for (int c = 0; c < 5; ++c)
            material->overrideUserParameter(channelName(system, c), !local);
        for (std::uint32_t k = 0; k < system->getMaxUVAnimNum(); ++k) {
            const char* name = system->getUVScrollName(k);
            if (name[0] != 0)
                material->overrideUserParameter(name, !local);
        }
    }
}

// Queues a blend for the next update() only, so a lasting blend has to be added again before each
// one. The source needs node animation but does not have to be playing. Weight 0 leaves the target
// pose and weight 1 gives the source pose, the same for all nodes.
bool SimpleAnim::addBlend(std::uint32_t target, std::uint32_t source, float sourceFrame, float weight)
{
    if (!checkId(target) || !checkId(source) || _ppAnimationArray[source] == nullptr || _blendNumber >= _blendCapacity)
        return false;
    Blend& b = _blends[_blendNumber++];
    b.target = target;
    b.source = source;
    b.sourceFrame = sourceFrame;
    b.weights.assign(_nodeNumber, weight);
    return true;
}

void SimpleAnim::play(std::uint32_t id, bool loop)
{
    SimpleAnimBase::play(id, loop);
    const ModelAnimationBridge* m = id < _maxAnimation ? _ppModelAnimationArray[id] : nullptr;
    if (m == nullptr || m->getMaterialCount() == 0 || _model == nullptr)
        return;
    // One animated opacity among the elements makes the whole model translucent, and none makes it
    // opaque. Shapes carrying flag 0x4 keep their material setting as it is.
    bool translucent = false;
    for (std::uint32_t e = 0; e < m->getMaterialCount() && !translucent; ++e)
        translucent = m->isOpacityAnimated(e);
    for (std::uint32_t k = 0; k < _model->getMeshNumber(); ++k) {
        jasper::scene::element::Mesh* mesh = _model->getMesh(k);
        for (std::uint32_t s = 0; mesh != nullptr && s < mesh->getShapeNumber(); ++s) {
            jasper::scene::element::Shape* shape = mesh->getShape(s);
            if (shape != nullptr && !shape->hasFlag(0x4) && shape->getMaterial() != nullptr)
                shape->getMaterial()->setTranslucent(translucent);
        }
    }
}

void SimpleAnim::update()
{
    // Slots run in id order, so where two active ones drive the same node or parameter the higher
    // id has the last word.
    if (_playing != 0)
        for (std::uint32_t id = 0; id < _maxAnimation; ++id) {
            if (_slots[id].state != 1)
                continue;
            const bool hasNodes = _ppAnimationArray[id] != nullptr;
            if (hasNodes)
                applyNodes(id);
            if (_ppModelAnimationArray[id] != nullptr)
                applyMaterials(id);
            // Stepping follows the sampling, so the pose shown is that of the frame the slot held
            // on entry.
            if (hasNodes || _ppModelAnimationArray[id] != nullptr)
                step(id);
        }
    // Runs after the node matrices are written so that the tree works from this update's pose, and
    // also when nothing plays.
    if (_model != nullptr)
        _model->update();
    // Every queued blend is dropped here, including those whose target slot was not active.
    for (std::uint16_t i = 0; i < _blendNumber; ++i) {
        Blend& b = _blends[i];
        b.target = b.source = 0xFFFFFFFFu;
        std::fill(b.weights.begin(), b.weights.end(), 0.0f);
        b.sourceFrame = 0.0f;
    }
    _blendNumber = 0;
}

void SimpleAnim::applyNodes(std::uint32_t id)
{
    const AnimationBridge* b = _ppAnimationArray[id];
    const NodeAnimTable* table = _nodeTables[id];
    if (b == nullptr || table == nullptr)
        return;
    const float t = _slots[id].frame;
    const bool flip = table->getFlip();
    for (std::uint32_t i = 0; i < _nodeNumber; ++i) {
        const std::int32_t e = table->get(i);
        // A negative entry means that no element matched; such a node keeps its current matrix.
        if (e < 0 || std::uint32_t(e) >= b->getTransformAnimNumber())
            continue;
        const nodeElement* el = b->getElement(std::uint32_t(e));
        agate::Vector3 T;
        // The saved pose is used only when keeping translations was asked for, the element has no
        // translation curve and the node is not the first. Testing _keepTranslation first also
        // guards the array, which is filled only in that mode.
        if ((el->flags & nodeElement::kTranslation) != 0 || !_keepTranslation || i == 0)
            T = b->getTranslation(std::uint32_t(e), t);
        else
            T = _savedTranslations[i];
        if (flip)
            T.z = -T.z;
        agate::Vector3 S = b->getScale(std::uint32_t(e), t);
        agate::Quaternion R;
        if ((el->flags & nodeElement::kRotation) != 0) {
            const float fi = std::trunc(t);
            const std::uint32_t i0 = std::uint32_t(fi < 0.0f ? 0.0f : fi);
            // The last frame leads back to frame 0. With 30 frames, 28.5 runs between 28 and 29,
            // while 29.5 gives 30.5 >= 30 and so runs between 29 and 0.
            const std::uint32_t n = t + 1.0f >= float(b->getFrameCount()) ? 0u : i0 + 1u;
            const float u = t - fi;
            RotationCache& cache = _rotationCache[i];
            if (u > kEpsilon) {
                const agate::Quaternion qa =
                    cache.frame == n - 1u ? cache.rotation : b->getRotationAt(std::uint32_t(e), fi);
                const agate::Quaternion qb =
                    cache.frame == n ? cache.rotation : b->getRotationAt(std::uint32_t(e), float(n));
                R = slerp(qa, qb, u);
                // The later key is stored for the next step: with one animation moving from 3.5 to
                // 4.5, frame 4 is stored first and then serves as the start key. It is stored
                // unflipped, because the flip is applied after interpolation.
                cache.frame = n;
                cache.rotation = qb;
            } else {
                R = b->getRotationAt(std::uint32_t(e), fi);
            }
        } else {
            R = b->getRotationAt(std::uint32_t(e), t);
        }
        if (flip)
            R = flipQuaternion(R);
        R = positiveW(R);
        // Blends apply in the order they were added, each working on the result of the one before.
        for (std::uint16_t k = 0; k < _blendNumber; ++k) {
            const Blend& blend = _blends[k];
            if (blend.target != id || blend.source >= _maxAnimation)
                continue;
            const AnimationBridge* sb = _ppAnimationArray[blend.source];
            // The source is read at the target's element index, not by node name, so both
            // databases need their nodes in the same order for a meaningful blend.
            if (sb == nullptr || std::uint32_t(e) >= sb->getTransformAnimNumber())
                continue; // a source without a bridge has nothing to blend
            const bool sourceFlip = _nodeTables[blend.source] != nullptr && _nodeTables[blend.source]->getFlip();
            agate::Vector3 Ts = sb->getTranslation(std::uint32_t(e), blend.sourceFrame);
            if (sourceFlip)
                Ts.z = -Ts.z;
            const agate::Quaternion Rs =
                positiveW(sb->getRotation(std::uint32_t(e), blend.sourceFrame, sourceFlip && _nodes[i]->getParent() == nullptr));
            const agate::Vector3 Ss = sb->getScale(std::uint32_t(e), blend.sourceFrame);
            const float w = blend.weights[i];
            // With weight 0.25, target 8 and source 4, the result is (8 - 4) * 0.75 + 4 = 7.
            T = {(T.x - Ts.x) * (1 - w) + Ts.x, (T.y - Ts.y) * (1 - w) + Ts.y, (T.z - Ts.z) * (1 - w) + Ts.z};
            // The source comes first, so 1 - w is the target's share, as in the translation and
            // scale lines.
            R = slerp(Rs, R, 1 - w);
            S = {(S.x - Ss.x) * (1 - w) + Ss.x, (S.y - Ss.y) * (1 - w) + Ss.y, (S.z - Ss.z) * (1 - w) + Ss.z};
        }
        _nodes[i]->setMatrix(composeNodeMatrix(T, R, S));
    }
}

void SimpleAnim::applyMaterials(std::uint32_t id)
{
    const ModelAnimationBridge* m = _ppModelAnimationArray[id];
    const ModelAnimTable* table = _modelTables[id];
    const jadeSystem* system = jadeSystem::getInstance();
    if (m == nullptr || table == nullptr || system == nullptr)
        return;
    const float t = _slots[id].frame;
    const std::uint32_t mask = system->getOpacityMask();
    for (std::uint32_t e = 0; e < m->getMaterialCount() && e < table->materials.size(); ++e) {
        const ModelAnimTable::MaterialIndex& mi = table->materials[e];
        const float op = m->getOpacity(e, t);
        const bool opacityAnimated = m->isOpacityAnimated(e);
        // With a zero mask opacity has a float parameter of its own; otherwise the colour loop
        // below packs it into a vector.
        if (mi.index[0] >= 0 && opacityAnimated && mask == 0) {
            if (_localMode) {
                if (mi.state != nullptr)
                    mi.state->setUserParameterFloat(mi.index[0], op);
            } else {
                for (Material* material : mi.materials)
                    if (material->getUserParameter(system->getOpacityName()) != nullptr)
                        material->setUserParameterFloat(system->getOpacityName(), op);
            }
        }
        const bool animated[4] = {m->isDiffuseAnimated(e), m->isAmbientAnimated(e), m->isSpecularAnimated(e),
                                  m->isEmissiveAnimated(e)};
        for (int c = 0; c < 4; ++c) {
            // Entry 0 belongs to opacity, so the four colours start at 1.
            const std::int32_t index = mi.index[c + 1];
            // Lets animated opacity force the write of a colour that has no animation itself,
            // since the two share one parameter. Two unresolved indices also compare equal, but
            // the index < 0 test below drops them.
            const bool carriesOpacity = opacityAnimated && index == mi.index[0] && mask != 0;
            if (index < 0 || !(animated[c] || carriesOpacity))
                continue;
            agate::Vector4 v = c == 0 ? m->getDiffuse(e, t) : c == 1 ? m->getAmbient(e, t) : c == 2 ? m->getSpecular(e, t)
                                                                                               : m->getEmissive(e, t);
            // Each mask bit replaces one component with the opacity. Mask 8 with opacity 0.5 turns
            // (0.2, 0.4, 0.6, 1) into (0.2, 0.4, 0.6, 0.5).
            if (index == mi.index[0] && mask != 0) {
                if (mask & 1)
                    v.x = op;
                if (mask & 2)
                    v.y = op;
                if (mask & 4)
                    v.z = op;
                if (mask & 8)
                    v.w = op;
            }
            // Local mode writes once, by index, to the state found at bind time; shared mode goes
            // by name to each matched material that has the parameter.
            if (_localMode) {
                if (mi.state != nullptr)
                    mi.state->setUserParameterVector4(index, v);
                continue;
            }
            const char* name = channelName(system, c + 1);
            for (Material* material : mi.materials)
                if (material->getUserParameter(name) != nullptr)
                    material->setUserParameterVector4(name, v);
        }
    }
    for (std::uint32_t u = 0; u < m->getUVCount() && u < table->textures.size(); ++u) {
        const uvOffsetElement* el = m->getUVOffsetElement(u);
        const agate::Vector4 v = m->getUVOffset(u, t);
        if (_localMode) {
            const ModelAnimTable::TextureIndex& ti = table->textures[u];
            if (ti.index >= 0 && ti.state != nullptr)
                ti.state->setUserParameterVector4(ti.index, v);
            continue;
        }
        // The name is looked up on each update here, so a later setUVScrollName() takes effect in
        // shared mode, whereas local mode keeps the index resolved by bind().
        const char* name = system->getUVScrollName(el->uvSet);
        // An empty name means the UV set has no channel, and an out-of-range set gives the same
        // result.
        if (name[0] == 0)
            continue;
        for (Material* material : table->textures[u].materials)
            if (material->getUserParameter(name) != nullptr)
                material->setUserParameterVector4(name, v);
    }
}

} // namespace jade
