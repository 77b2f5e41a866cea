// Writes a described 2D animation set: one ".mcn" scene per scene, the ".mcr" crop table and the ".tpo" texture model.
#include "SetWriter.h"

#include "PlaceholderSheet.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "objects/StreamWriter.h"

#include <cstring>

namespace micaset {

namespace {

using obsidian::s32;

// Turns a SetText into the bytes of its output files, in memory. For each scene, the crop table
// and the texture database, a StreamWriter of its own creates a root object, sizes each object
// list, fills the slots in order and hands back its bytes. The model also holds a painted picture
// per sheet, packed with the database by buildModelFile(). buildSet() runs it all and takes an
// empty byte list as the sign of failure.
template <typename T>
T* add(obsidian::StreamWriter& w, obsidian::ObjectVector& v, s32 i)
{
    T* o = w.create<T>();
    v.set(i, o);
    return o;
}


// One of three lookups, by value type, from a track name to the motion's own field. Null means the
// name belongs to another type, which lets sceneBytes() try them in turn.
mica::KeyFrameFloat* floatTrack(mica::Motion* m, const std::string& n)
{
    if (n == "trans_x")
        return &m->_trans_x;
    if (n == "trans_y")
        return &m->_trans_y;
    if (n == "rotate")
        return &m->_rotate;
    if (n == "scale_x")
        return &m->_scale_x;
    if (n == "scale_y")
        return &m->_scale_y;
    return nullptr;
}
mica::KeyFrameInt* intTrack(mica::Motion* m, const std::string& n)
{
    if (n == "hide")
        return &m->_hide;
    if (n == "pattern")
        return &m->_pattern;
    if (n == "user0")
        return &m->_user0;
    if (n == "user1")
        return &m->_user1;
    if (n == "user2")
        return &m->_user2;
    return nullptr;
}
mica::KeyFrameColor* colorTrack(mica::Motion* m, const std::string& n)
{
    if (n == "material")
        return &m->_material;
    if (n == "vertex0")
        return &m->_vertex0;
    if (n == "vertex1")
        return &m->_vertex1;
    if (n == "vertex2")
        return &m->_vertex2;
    if (n == "vertex3")
        return &m->_vertex3;
    return nullptr;
}

// Copies a described track into a motion's field, for all three value types: valueOf picks the
// right member of KeyText and converts it. The key count is set first, as key(i) needs its slot to
// exist.
template <typename Track, typename Value>
void fill(Track& t, const TrackText& text, Value (*valueOf)(const KeyText&))
{
    t.loop = text.loop;
    t.setKeyCount(s32(text.keys.size()));
    for (s32 i = 0; i < s32(text.keys.size()); ++i) {
        const KeyText& k = text.keys[std::size_t(i)];
        auto& key = t.key(i);
        key.value = valueOf(k);
        key.comp = mica::CompType(k.comp);
        key.frame = k.frame;
        key.tangentStart = k.tangentStart;
        key.tangentEnd = k.tangentEnd;
    }
}

float floatOf(const KeyText& k) { return float(k.value); }
// The cast drops nothing, because the parser refuses integer track values that are not whole or do
// not fit in 32 bits. A set built without the parser has to keep that rule itself.
s32 intOf(const KeyText& k) { return s32(k.value); }
mica::Color colorOf(const KeyText& k) { return mica::Color(k.color); }

// Writes one scene in the order of the description. That order carries meaning: the cast links are
// positions in the family's cast list, so leaving out or moving a cast would make them point to
// the wrong one.
std::vector<std::uint8_t> sceneBytes(const SceneText& s)
{
    obsidian::StreamWriter w;
    auto* scene = w.create<mica::Scene>();
    // The list gets its size before add() puts objects into its slots by index; the lists below
    // follow the same pattern.
    scene->_family.resize(s32(s.families.size()));
    for (s32 fi = 0; fi < s32(s.families.size()); ++fi) {
        const FamilyText& ft = s.families[std::size_t(fi)];
        auto* family = add<mica::Family>(w, scene->_family, fi);
        family->_face.resize(s32(ft.faces.size()));
        for (s32 i = 0; i < s32(ft.faces.size()); ++i) {
            const FaceText& t = ft.faces[std::size_t(i)];
            auto* f = add<mica::Face>(w, family->_face, i);
            f->_casttype = mica::CastType(t.castType);
            f->_active = t.active;
            f->_size = {t.width, t.height};
            f->_texindex = t.texIndex;
            f->_cropindex = t.cropIndex;
            f->_attr = t.attr;
            f->_material = t.material;
            f->_vertexcol0 = t.corners[0];
            f->_vertexcol1 = t.corners[1];
            f->_vertexcol2 = t.corners[2];
            f->_vertexcol3 = t.corners[3];
            f->_matrixindex = t.matrixIndex;
            f->_text = t.text.c_str();
            f->_font = t.font.c_str();
            f->_pat.resize(s32(t.patterns.size()));
            // The first number is the sheet's id and the second the crop's id, unlike _texindex
            // and _cropindex, which are positions in the lists.
            for (s32 p = 0; p < s32(t.patterns.size()); ++p)
                f->_pat[p] = {t.patterns[std::size_t(p)].first, t.patterns[std::size_t(p)].second};
        }
        family->_cast.resize(s32(ft.casts.size()));
        for (s32 i = 0; i < s32(ft.casts.size()); ++i) {
            const CastText& t = ft.casts[std::size_t(i)];
            auto* c = add<mica::Cast>(w, family->_cast, i);
            c->_castid = t.id;
            c->_trans = {t.x, t.y};
            c->_scale = {t.scaleX, t.scaleY};
            c->_rotate = t.rotate;
            c->_pivot = {t.pivotX, t.pivotY};
            c->_attr = t.attr;
            c->_user0 = t.user[0];
            c->_user1 = t.user[1];
            c->_user2 = t.user[2];
            c->_matrixindex = t.matrixIndex;
            // The links as finish() left them: computed or given positions, with -1 for none.
            c->_parent = t.parent;
            c->_child = t.child;
            c->_next = t.next;
            c->_prev = t.prev;
        }
    }
    scene->_animbank.resize(s32(s.banks.size()));
    for (s32 bi = 0; bi < s32(s.banks.size()); ++bi) {
        const BankText& bt = s.banks[std::size_t(bi)];
        auto* bank = add<mica::AnimBank>(w, scene->_animbank, bi);
        bank->_endframe = bt.endFrame;
        bank->_motion.resize(s32(bt.motions.size()));
        for (s32 mi = 0; mi < s32(bt.motions.size()); ++mi) {
            const MotionText& mt = bt.motions[std::size_t(mi)];
            auto* m = add<mica::Motion>(w, bank->_motion, mi);
            m->_motionid = mt.id;
            for (const TrackText& t : mt.tracks) {
                // At most one lookup knows the name, so the order of the tests does not matter. A
                // name unknown to all three is skipped without an error; the parser lets no such
                // name through.
                if (auto* f = floatTrack(m, t.name))
                    fill(*f, t, floatOf);
                else if (auto* n = intTrack(m, t.name))
                    fill(*n, t, intOf);
                else if (auto* c = colorTrack(m, t.name))
                    fill(*c, t, colorOf);
            }
        }
    }
    return w.bytes();
}

// Keeps sheets and crops in the order of the set, since faces refer to them by position, and
// stores their ids as well, since patterns refer to them by id.
std::vector<std::uint8_t> cropBytes(const SetText& set)
{
    obsidian::StreamWriter w;
    auto* table = w.create<mica::TexCrops>();
    table->_crops.resize(s32(set.sheets.size()));
    for (s32 i = 0; i < s32(set.sheets.size()); ++i) {
        const SheetText& s = set.sheets[std::size_t(i)];
        auto* list = add<mica::CropList>(w, table->_crops, i);
        list->_id = s.id;
        list->_texName = s.name.c_str();
        list->_texFileName = s.fileName.c_str();
        list->_texPathName = s.pathName.c_str();
        list->_data.resize(s32(s.crops.size()));
        for (s32 k = 0; k < s32(s.crops.size()); ++k) {
            const CropText& c = s.crops[std::size_t(k)];
            // The texture coordinates alone go into the table; the pixel rectangle, label and
            // shape describe the placeholder picture.
            list->_data[k] = {c.id, c.left, c.top, c.right, c.bottom};
        }
    }
    return w.bytes();
}

// The image's file names and its chunk's name all come from here, so they agree. The position
// keeps the default names apart: sheet0.dds, sheet1.dds.
std::string chunkNameOf(const SheetText& s, std::size_t i)
{
    return s.fileName.empty() ? "sheet" + std::to_string(i) + ".dds" : s.fileName;
}

std::vector<std::uint8_t> modelBytes(const SetText& set)
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
    // Holds the first place for the database, whose bytes are known only once all the images and
    // textures have been added.
    chunks.emplace_back("database", std::vector<std::uint8_t>());
    obsidian::StreamWriter w;
    auto* db = w.create<topaz::Database>();
    db->_name = set.name.c_str();
    db->_fullName = set.name.c_str();
    const s32 n = s32(set.sheets.size());
    db->_image.resize(n);
    db->_texture.resize(n);
    for (s32 i = 0; i < n; ++i) {
        const SheetText& s = set.sheets[std::size_t(i)];
        std::vector<std::uint8_t> dds = encodeDds(paintSheet(s, faceStretches(set, std::size_t(i))), s.width, s.height);
        const std::string name = s.name.empty() ? "sheet" + std::to_string(i) : s.name;
        auto* image = add<topaz::Image>(w, db->_image, i);
        image->_name = name.c_str();
        image->_fullName = name.c_str();
        image->_width = std::uint32_t(s.width);
        image->_height = std::uint32_t(s.height);
        image->_maxMipmapLevel = 1;
        image->_format = topaz::kTEXTURE_FORMAT_RGBA8;
        image->_fileName = chunkNameOf(s, std::size_t(i)).c_str();
        image->_chunkFileName = chunkNameOf(s, std::size_t(i)).c_str();
        image->_dataSize = std::uint32_t(dds.size());
        auto* texture = add<topaz::Texture>(w, db->_texture, i);
        texture->_name = name.c_str();
        texture->_fullName = name.c_str();
        texture->_wrapU = topaz::kWRAP_CLAMP;
        texture->_wrapV = topaz::kWRAP_CLAMP;
        // The sheet's position, not the id it was given in the description.
        texture->_id = std::uint32_t(i);
        texture->_image = image;
        // Moves the picture out of dds, so its size has to be read before this, as is done for
        // _dataSize.
        chunks.emplace_back(chunkNameOf(s, std::size_t(i)), std::move(dds));
    }
    chunks[0].second = w.bytes();
    // Passes the failure on. buildModelFile() would still give a header and a table for an empty
    // database, and buildSet() could not tell that from a good model.
    if (chunks[0].second.empty())
        return {};
    return buildModelFile(chunks);
}

} // namespace

// Lays out a 128-byte header, a 1024-byte entry per chunk, then the chunks' data, each starting at
// a multiple of 16. With two chunks the data starts at 128 + 2048 = 2176; if the first is 100
// bytes long it ends at 2276, and the second starts at 2288.
std::vector<std::uint8_t> buildModelFile(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks)
{
    const std::size_t tableEnd = 128 + 1024 * chunks.size();
    std::vector<std::uint8_t> file(tableEnd, 0);
    // Writes the lowest byte first whatever the host's byte order: 2176 (0x880) becomes 80 08 00
    // 00. It indexes the vector anew on each call, so it still works after the file has grown.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    file[0] = 0x41, file[1] = 0x5A, file[2] = 0x50, file[3] = 0x54;
    put(4, std::uint32_t(chunks.size()));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        while (file.size() % 16 != 0)
            file.push_back(0);
        const std::size_t entry = 128 + 1024 * i;
        const std::string& name = chunks[i].first;
        // Longer names are cut at 511 bytes. The table was filled with zeros, so a zero byte
        // follows the name in either case.
        std::memcpy(&file[entry], name.data(), std::min<std::size_t>(name.size(), 511));
        put(entry + 520, std::uint32_t(chunks[i].second.size()));
        // The file's size at this point is the offset where the data will start, so this has to
        // come after the padding and before the insert.
        put(entry + 524, std::uint32_t(file.size()));
        file.insert(file.end(), chunks[i].second.begin(), chunks[i].second.end());
    }
    return file;
}

// Gives the scenes in order, then the crop table, then the model: two scenes make four files.
// After a failure files may already hold some scenes, so the list is complete only when the result
// is true.
bool buildSet(const SetText& set, std::vector<OutputFile>& files, std::string& error)
{
    files.clear();
    mica::ensureClasses();
    for (const SceneText& s : set.scenes) {
        OutputFile f{s.name + ".mcn", sceneBytes(s)};
        if (f.bytes.empty()) {
            error = "scene \"" + s.name + "\" could not be stored";
            return false;
        }
        files.push_back(std::move(f));
    }
    OutputFile crops{set.name + ".mcr", cropBytes(set)};
    OutputFile model{set.name + ".tpo", modelBytes(set)};
    if (crops.bytes.empty() || model.bytes.empty()) {
        error = "the crop table or the texture model could not be stored";
        return false;
    }
    files.push_back(std::move(crops));
    files.push_back(std::move(model));
    return true;
}

} // namespace micaset
