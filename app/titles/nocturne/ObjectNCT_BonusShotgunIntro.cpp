// Nocturne's Shotgun intro: the movie held on its opening picture while the three targets' values show, then played.
#include "nocturne/ObjectNCT_BonusShotgunIntro.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/Easing.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "media/MovieHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
constexpr const char* kIntroMovie = "Data/design/JPN/NCT/movie/ShotGun_Intro.wmv";
constexpr std::uint32_t kMovieWidth = 1280, kMovieHeight = 960;
constexpr std::uint32_t kIntroDigits = 3;
// Where each table's value stands on the 1280 x 1024 screen; with an extra card the value moves
// up and the card stands below it.
constexpr float kTableX[3] = {400, 880, 640}, kTableY[3] = {250, 250, 670};
// Applied in both directions: at table 0 (y 250) a value with a card stands at 190 and its card at
// 310. Without a card the value stays at 250.
constexpr float kCardShift = 60;
// The black cover fades out over ten frames; the movie is held three frames after prepare.
constexpr std::int32_t kFadeFrames = 10, kHoldAfter = 3;
constexpr std::uint32_t kQuadraticIn = 2;

// The matrix is reset first, so that a handle placed again starts from the origin and does not add
// to its earlier position.
void placeOnScreen(glb::MicaHandle& h, float x, float y)
{
    h.resetMatrix();
    h.translate(x, y);
}
} // namespace

ObjectNCT_BonusShotgunIntro::ObjectNCT_BonusShotgunIntro() = default;
ObjectNCT_BonusShotgunIntro::~ObjectNCT_BonusShotgunIntro() = default;

bool ObjectNCT_BonusShotgunIntro::load()
{
    for (std::int32_t t = 0; t < kTables; ++t) {
        numbers_[t] = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*numbers_[t], NocturneSet::Bonus01, "Num_01");
        cards_[t] = std::make_unique<glb::MicaHandle>();
        loadNocturneMica(*cards_[t], NocturneSet::Bonus01, "Extra_Cards");
    }
    cover_ = std::make_unique<glb::SpriteHandle>(false, 1);
    cover_->setBlendEnable(true);
    movie_ = std::make_unique<glb::MovieHandle>(kIntroMovie, 0, 0, kMovieWidth, kMovieHeight, 2, 100, 0);
    return true;
}

bool ObjectNCT_BonusShotgunIntro::isReady()
{
    // The test on numbers_[t] is enough to cover the state before load(), because the cards are
    // created in the same loop.
    for (std::int32_t t = 0; t < kTables; ++t)
        if (!numbers_[t] || !numbers_[t]->isReady() || !cards_[t]->isReady())
            return false;
    return true; // the movie is asked for its own state when it starts (isMovieOpen)
}

// Leaves the movie, values and cards hidden with no hold or fade pending. frames_ is not touched,
// as prepare() sets it before it is counted.
void ObjectNCT_BonusShotgunIntro::onStart()
{
    for (std::int32_t t = 0; t < kTables; ++t) {
        ObjNumberMicaHandle& n = *numbers_[t];
        n.setupFromScene();
        n.setDigitCount(kIntroDigits);
        n.setValueImmediate(0);
        n.setVisible(false);
        playBank(*cards_[t], 0, true);
        cards_[t]->setVisible(false);
    }
    movie_->setVisible(false);
    pausePending_ = false;
    fade_ = 0;
}

bool ObjectNCT_BonusShotgunIntro::release()
{
    for (std::int32_t t = 0; t < kTables; ++t) {
        numbers_[t].reset();
        cards_[t].reset();
    }
    cover_.reset();
    movie_.reset();
    return true;
}

// First step of the intro: runs the movie for a moment under the fading cover and asks update() to
// hold it. It hides the values and cards, so setTable() has to come after it, and startMovie()
// last.
void ObjectNCT_BonusShotgunIntro::prepare()
{
    movie_->setVisible(true);
    movie_->restart();
    pausePending_ = true;
    // update() adds one before comparing, so the movie is paused in the third update() after this
    // call.
    frames_ = 0;
    fade_ = kFadeFrames;
    for (std::int32_t t = 0; t < kTables; ++t) {
        numbers_[t]->setVisible(false);
        cards_[t]->setVisible(false);
    }
}

// Places and shows one table's value, with the card below it if there is one. A table out of range
// is ignored. Without a card the card handle is left as it is, hidden by prepare().
void ObjectNCT_BonusShotgunIntro::setTable(std::int32_t table, std::uint32_t value, bool extraCard)
{
    if (table < 0 || table >= kTables)
        return;
    ObjNumberMicaHandle& n = *numbers_[table];
    const float x = kTableX[table], y = kTableY[table];
    placeOnScreen(n, x, extraCard ? y - kCardShift : y);
    n.setValueImmediate(value);
    n.setVisible(true);
    if (extraCard) {
        placeOnScreen(*cards_[table], x, y + kCardShift);
        cards_[table]->setVisible(true);
    }
}

void ObjectNCT_BonusShotgunIntro::startMovie()
{
    movie_->setVisible(true);
    movie_->restart();
    // Drops a hold still waiting from prepare(). If this call came within three updates of it,
    // update() would otherwise pause the movie that has just begun.
    pausePending_ = false;
    for (std::int32_t t = 0; t < kTables; ++t) {
        numbers_[t]->setVisible(false);
        cards_[t]->setVisible(false);
    }
}

// Needs a loaded movie, whereas isMovieOpen() below may be asked at any time and returns false
// when there is none.
bool ObjectNCT_BonusShotgunIntro::isMovieFinished() const { return movie_->isEnd(); }
bool ObjectNCT_BonusShotgunIntro::isMovieOpen() const { return movie_ && movie_->isReady(); }

// Hides the movie, values and cards and cancels the fade and the hold. The cover goes with the
// next update(), which sets fadeAlpha_ back to 0.
void ObjectNCT_BonusShotgunIntro::stop()
{
    movie_->setVisible(false);
    fade_ = 0;
    pausePending_ = false;
    for (std::int32_t t = 0; t < kTables; ++t) {
        numbers_[t]->setVisible(false);
        cards_[t]->setVisible(false);
    }
}

ObjNumberMicaHandle* ObjectNCT_BonusShotgunIntro::number(std::int32_t table) const
{
    return table >= 0 && table < kTables ? numbers_[table].get() : nullptr;
}

glb::MicaHandle* ObjectNCT_BonusShotgunIntro::card(std::int32_t table) const
{
    return table >= 0 && table < kTables ? cards_[table].get() : nullptr;
}

void ObjectNCT_BonusShotgunIntro::update()
{
    // Worked out anew on each update, so the alpha falls to 0 by itself once fade_ has run out.
    fadeAlpha_ = 0;
    if (fade_ > 0) {
        // The elapsed time runs from 0 in the first update (fade_ 10) to 9 in the tenth (fade_ 1).
        // In the eleventh fade_ is 0, and the cover is no longer drawn.
        const float ratio = easeRatio(kQuadraticIn, float(kFadeFrames), float(kFadeFrames - fade_));
        fadeAlpha_ = std::uint8_t(255.0f - 255.0f * ratio);
        --fade_;
    }
    movie_->update();
    // The order of the test matters: frames_ counts only while a hold is pending. The movie has
    // had its update before it is paused.
    if (pausePending_ && ++frames_ >= kHoldAfter) {
        movie_->pause();
        pausePending_ = false;
    }
    for (std::int32_t t = 0; t < kTables; ++t) {
        numbers_[t]->update();
        cards_[t]->update();
    }
}

// The cover goes last, so that the fade lies over the values and cards as well as the movie.
void ObjectNCT_BonusShotgunIntro::draw(glb::SceneHandle* scene)
{
    movie_->draw(scene);
    for (std::int32_t t = 0; t < kTables; ++t) {
        if (numbers_[t]->isVisible())
            numbers_[t]->draw(scene);
        if (cards_[t]->isVisible())
            cards_[t]->draw(scene);
    }
    if (fadeAlpha_ != 0) {
        // The rectangle takes in the full 1280 x 1024 screen, not just the movie's 960 rows.
        cover_->putRect(0, 0, 1280, 1024, ore::Color32(0, 0, 0, fadeAlpha_));
        cover_->flush(scene);
    }
}

} // namespace app
