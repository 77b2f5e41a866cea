// The benchmark's scene: 100 casts in a ternary tree, five linear tracks and a material fade each, 120 frames.
#pragma once

#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "objects/StreamWriter.h"

#include <vector>

namespace anim2d_bench {

// Builds in memory the serialised animation scene that the player benchmark loads, along with a
// minimal crop table. The casts form a tree by index arithmetic and their key values come from a
// fixed formula, so repeated runs measure the same data. The plain evaluation takes parents and
// key values from the same two functions; the scale mapping, colours and key frames set in
// buildData() are repeated there by hand, so a change to them has to be made in both places.
constexpr int kPlayers = 50;
constexpr int kCasts = 100;
constexpr int kEnd = 120;

// The children of i are 3i+1 to 3i+3, so 4, 5 and 6 belong to 1. A parent's index is below its
// child's, which lets one ascending pass meet parents first.
inline int parentOf(int i) { return i == 0 ? -1 : (i - 1) / 3; }

// Three keys per track: 0, 60 and 120 frames.
inline float keyValue(int cast, int track, int key) { return float((cast * 7 + track * 13 + key * 29) % 50) + 1.0f; }

struct SceneData {
    std::vector<obsidian::u8> scene, crops;
};

inline SceneData buildData()
{
    SceneData d;
    obsidian::StreamWriter w;
    auto* scene = w.create<mica::Scene>();
    auto* family = w.create<mica::Family>();
    auto* bank = w.create<mica::AnimBank>();
    scene->_family.resize(1);
    scene->_family.set(0, family);
    scene->_animbank.resize(1);
    scene->_animbank.set(0, bank);
    bank->_endframe = kEnd;
    family->_face.resize(kCasts);
    family->_cast.resize(kCasts);
    bank->_motion.resize(kCasts);
    std::vector<int> lastChild(kCasts, -1);
    for (int i = 0; i < kCasts; ++i) {
        auto* face = w.create<mica::Face>();
        face->_casttype = mica::CastType::CAST_IMAGE;
        face->_active = true;
        face->_size = {32, 32};
        face->_matrixindex = i;
        family->_face.set(i, face);
        auto* cast = w.create<mica::Cast>();
        cast->_castid = i;
        cast->_matrixindex = i;
        cast->_scale = {1, 1};
        cast->_attr = 31;
        cast->_parent = parentOf(i);
        cast->_child = -1;
        cast->_next = -1;
        family->_cast.set(i, cast);
        if (cast->_parent >= 0) {
            auto* p = family->getCast(cast->_parent);
            // The first child goes into the parent's _child, later ones onto the _next of the
            // sibling before: 1, 2 and 3 under cast 0 give 0._child = 1, 1._next = 2, 2._next = 3.
            if (lastChild[std::size_t(cast->_parent)] < 0)
                p->_child = i;
            else
                family->getCast(lastChild[std::size_t(cast->_parent)])->_next = i;
            lastChild[std::size_t(cast->_parent)] = i;
        }
        auto* m = w.create<mica::Motion>();
        m->_motionid = i;
        mica::KeyFrameFloat* tracks[] = {&m->_trans_x, &m->_trans_y, &m->_rotate, &m->_scale_x, &m->_scale_y};
        for (int t = 0; t < 5; ++t) {
            tracks[t]->setKeyCount(3);
            for (int k = 0; k < 3; ++k) {
                float v = keyValue(i, t, k);
                // Tracks 3 and 4 are scales, brought from 1..50 into 0.52..1.5 so that no cast
                // collapses to zero size; a key of 26 gives 1.02.
                if (t >= 3)
                    v = 0.5f + v / 50.0f;
                tracks[t]->key(k) = {v, mica::CompType::COMP_LINEAR, k * 60, 0.0f, 0.0f};
            }
        }
        m->_material.setKeyCount(2);
        m->_material.key(0) = {mica::Color(0xFFFFFFFFu), mica::CompType::COMP_LINEAR, 0, 0, 0};
        m->_material.key(1) = {mica::Color(0x80FF8040u), mica::CompType::COMP_LINEAR, kEnd, 0, 0};
        bank->_motion.set(i, m);
    }
    d.scene = w.bytes();
    obsidian::StreamWriter c;
    auto* table = c.create<mica::TexCrops>();
    auto* list = c.create<mica::CropList>();
    list->_id = 0;
    list->_data.resize(1);
    table->_crops.resize(1);
    table->_crops.set(0, list);
    d.crops = c.bytes();
    return d;
}

} // namespace anim2d_bench
