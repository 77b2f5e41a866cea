// Test aids of the 2D animation tests: the object system started per test, collected reports, records built in code.
#pragma once

#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "basalt/Platform.h"
#include "objects/ObjectSystem.h"
#include "objects/StreamWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mica_test {

// As a static local of an inline function the list is one object across all test sources, so the
// hook and sawReport() share it.
inline std::vector<std::string>& reports()
{
    static std::vector<std::string> list; // test aid: one test runs at a time
    return list;
}

inline int collectReport(unsigned, const char* message)
{
    // The text is copied into a std::string, so the list does not depend on how long the caller
    // keeps the message.
    reports().push_back(message);
    return 0;
}

inline bool sawReport(const std::string& text)
{
    for (const std::string& r : reports())
        if (r.find(text) != std::string::npos)
            return true;
    return false;
}

class MicaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The list is cleared and the hook set after the object system has started, so reports of
        // the start itself are not collected. TearDown() goes in reverse: reports from terminate()
        // go to the previous hook.
        obsidian::initialize(obsidian::kInitCheckLibraries | obsidian::kInitCheckCrc);
        reports().clear();
        _previousHook = ore::Platform::setReportHook(collectReport);
    }
    void TearDown() override
    {
        ore::Platform::setReportHook(_previousHook);
        obsidian::terminate();
    }

private:
    ore::ReportHook _previousHook = nullptr;
};

// V is deduced from the braced keys, so all keys of one call need the same type. The key count is
// set before the loop, which writes through key(i).
template <typename Track, typename V>
void setKeys(Track& track, std::initializer_list<mica::FrameKey<V>> keys, bool loop = false)
{
    track.loop = loop;
    track.setKeyCount(obsidian::s32(keys.size()));
    obsidian::s32 i = 0;
    for (const auto& k : keys)
        track.key(i++) = k;
}

// The frame comes first here and the value second, the reverse of their order in FrameKey.
// Interpolation is linear unless given, so a track that must step needs COMP_CONSTANT.
inline mica::FrameKey<float> fkey(obsidian::s32 frame, float value, mica::CompType comp = mica::CompType::COMP_LINEAR,
                                  float ts = 0.0f, float te = 0.0f)
{
    return {value, comp, frame, ts, te};
}
inline mica::FrameKey<obsidian::s32> ikey(obsidian::s32 frame, obsidian::s32 value,
                                          mica::CompType comp = mica::CompType::COMP_LINEAR)
{
    return {value, comp, frame, 0.0f, 0.0f};
}
inline mica::FrameKey<mica::Color> ckey(obsidian::s32 frame, obsidian::u32 value,
                                        mica::CompType comp = mica::CompType::COMP_LINEAR)
{
    return {mica::Color(value), comp, frame, 0.0f, 0.0f};
}

// Records made in a stream writer's database; the writer owns them.
struct SceneBuilder {
    // The writer must stay declared before scene, whose initialiser uses it; members are
    // initialised in declaration order.
    obsidian::StreamWriter writer;
    mica::Scene* scene = writer.create<mica::Scene>();

    mica::Family* addFamily()
    {
        auto* f = writer.create<mica::Family>();
        append(scene->_family, f);
        return f;
    }
    mica::Face* addFace(mica::Family* family, obsidian::s32 matrixIndex, mica::CastType type = mica::CastType::CAST_IMAGE)
    {
        auto* face = writer.create<mica::Face>();
        face->_matrixindex = matrixIndex;
        // A new Face is inactive and of type CAST_NULL, so without this type and _active a plain
        // update would not draw it.
        face->_casttype = type;
        face->_active = true;
        face->_size = {10, 20};
        face->_texindex = -1;
        append(family->_face, face);
        return face;
    }
    // A cast with its own face, neutral scale, inheriting everything.
    mica::Cast* addCast(mica::Family* family, obsidian::s32 id, obsidian::s32 parent)
    {
        auto* cast = writer.create<mica::Cast>();
        cast->_castid = id;
        cast->_matrixindex = id;
        // A new Cast has scale 0, which would shrink its quad to a point.
        cast->_scale = {1.0f, 1.0f};
        cast->_attr = 31;
        cast->_parent = parent;
        cast->_child = -1;
        cast->_next = -1;
        cast->_prev = -1;
        // The position the cast will get from append(), which therefore comes after the linking.
        // Parent and links are positions in the family, not ids, and the parent must have been
        // added before.
        const obsidian::s32 index = family->getCastCount();
        if (parent >= 0) {
            mica::Cast* p = family->getCast(parent);
            if (p->_child < 0) {
                p->_child = index;
            } else {
                // Siblings are linked in the order they are added. With children 1 and 2 under
                // cast 0, adding cast 4 there starts at 1, stops at 2, sets 2's _next to 4 and 4's
                // _prev to 2.
                obsidian::s32 s = p->_child;
                while (family->getCast(s)->_next >= 0)
                    s = family->getCast(s)->_next;
                family->getCast(s)->_next = index;
                cast->_prev = s;
            }
        }
        append(family->_cast, cast);
        return cast;
    }
    mica::AnimBank* addBank(obsidian::s32 endFrame)
    {
        auto* b = writer.create<mica::AnimBank>();
        b->_endframe = endFrame;
        append(scene->_animbank, b);
        return b;
    }
    mica::Motion* addMotion(mica::AnimBank* bank, obsidian::s32 id)
    {
        auto* m = writer.create<mica::Motion>();
        m->_motionid = id;
        append(bank->_motion, m);
        return m;
    }

    static void append(obsidian::ObjectVector& v, obsidian::Object* o)
    {
        // Resizing discards the entries: keep them across the growth.
        std::vector<obsidian::Object*> keep;
        for (obsidian::s32 i = 0; i < v.getArraySize(); ++i) {
            keep.push_back(v.get(i));
            // The extra reference keeps the entry alive while resize() drops it; it is given back
            // once set() has put the entry in again.
            keep.back()->addRef();
        }
        v.resize(obsidian::s32(keep.size()) + 1);
        for (std::size_t i = 0; i < keep.size(); ++i) {
            v.set(obsidian::s32(i), keep[i]);
            keep[i]->release();
        }
        v.set(obsidian::s32(keep.size()), o);
    }
};

// A crop table of its own database.
struct CropBuilder {
    obsidian::StreamWriter writer;
    mica::TexCrops* table = writer.create<mica::TexCrops>();

    mica::CropList* addList(obsidian::s32 id, std::initializer_list<mica::CropInfo> crops)
    {
        auto* list = writer.create<mica::CropList>();
        list->_id = id;
        list->_data.resize(obsidian::s32(crops.size()));
        obsidian::s32 i = 0;
        for (const auto& c : crops)
            list->_data[i++] = c;
        // The position in the table follows the order of the calls and is independent of the id;
        // duplicate ids are accepted.
        SceneBuilder::append(table->_crops, list);
        return list;
    }
};

} // namespace mica_test
