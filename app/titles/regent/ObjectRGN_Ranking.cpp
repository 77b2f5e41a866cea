// Regent's ranking board: the board, its base and one level picture per row.
#include "regent/ObjectRGN_Ranking.h"

#include <vector>

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
constexpr const char* kScenes[] = {"ranking_BG", "ranking_base"};
// Casts of the base scene, row by row. Both tables are read with the same row index, so their
// entries must stay paired; a row's count cast is its picture cast plus one.
constexpr std::int32_t kPictureCast[10] = {7, 11, 15, 20, 25, 31, 36, 41, 46, 51};
constexpr std::int32_t kCountCast[10] = {8, 12, 16, 21, 26, 32, 37, 42, 47, 52};
constexpr std::uint32_t kRows = 10, kMaxCount = 99999;
} // namespace

ObjectRGN_Ranking::ObjectRGN_Ranking() = default;
ObjectRGN_Ranking::~ObjectRGN_Ranking() = default;

bool ObjectRGN_Ranking::load()
{
    h_.load(RegentSet::Ranking, kScenes, std::size(kScenes));
    // One scene name repeated ten times gives each row its own handle.
    const std::vector<const char*> pictures(kRows, "Num_13");
    pictures_.load(RegentSet::Ranking, pictures.data(), kRows, false);
    const std::vector<const char*> counts(kRows, "Num_14");
    counts_.load(RegentSet::Ranking, counts.data(), kRows);
    return true;
}

bool ObjectRGN_Ranking::isReady() { return h_.ready() && pictures_.ready() && counts_.ready(); }
void ObjectRGN_Ranking::onStart() { counts_.start(); }

void ObjectRGN_Ranking::update()
{
    // While the board is off nothing is placed or advanced, so its scenes stand still.
    if (!shown_)
        return;
    float m[12];
    for (std::uint32_t r = 0; r < kRows; ++r) {
        h_[1].getCastMatrix(m, 0, kPictureCast[r]);
        pictures_[r].setMatrix(m);
        counts_.place(r, h_[1], kCountCast[r]);
    }
    h_.update();
    counts_.update();
    pictures_.update();
}

void ObjectRGN_Ranking::draw(glb::SceneHandle* scene)
{
    if (!shown_)
        return;
    h_.draw(scene);
    // The rows take their places from the base scene and are drawn only while it is visible.
    if (h_[1].isVisible())
        for (std::uint32_t r = 0; r < kRows; ++r) {
            counts_.draw(r, scene);
            pictures_[r].draw(scene);
        }
}

bool ObjectRGN_Ranking::release()
{
    h_.release();
    pictures_.release();
    counts_.release();
    return true;
}

void ObjectRGN_Ranking::setRow(std::uint32_t row, std::uint32_t level, std::uint32_t count)
{
    // A bad row or level leaves the row as it was. The pictures start at level 2, so level 7 shows
    // bank 5 and level 30 bank 28.
    if (row >= kRows || level < 2 || level > 30)
        return;
    // Larger counts are cut to the limit: 120000 shows as 99999.
    counts_.set(row, count < kMaxCount ? count : kMaxCount);
    pictures_[row].setAnime(std::int32_t(level - 2));
    // The picture is held on the first frame of its bank.
    pictures_[row].stop();
    pictures_[row].setFrame(0.0f);
}

} // namespace app
