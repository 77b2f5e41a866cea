// Nocturne's way into the bonus: the transition movie over the reels, the cracks on the symbols, the get-ready title.
#include "nocturne/ObjectNCT_BonusIntro.h"

#include "GameLib/MicaHandle.h"
#include "media/MovieHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// The movie covers the reel window: left, top, right and bottom on the 1280 x 1024 screen.
constexpr const char* kTransitionMovie = "Data/design/JPN/NCT/movie/Transition.wmv";
constexpr std::uint32_t kMovieLeft = 84, kMovieTop = 140, kMovieRight = 1195, kMovieBottom = 790;
constexpr std::int32_t kIntroEntry = 1, kIntroLoop = 2;
} // namespace

ObjectNCT_BonusIntro::ObjectNCT_BonusIntro() = default;
ObjectNCT_BonusIntro::~ObjectNCT_BonusIntro() = default;

bool ObjectNCT_BonusIntro::load()
{
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::BonusIn, "Get_Ready_For_Bonus");
    cracks_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*cracks_, NocturneSet::BonusIn, "Symbol_Cracks");
    movie_ = std::make_unique<glb::MovieHandle>(kTransitionMovie, kMovieLeft, kMovieTop, kMovieRight, kMovieBottom, 2, 100, 0);
    return true;
}

// The movie opens on the movie thread in its own time: the object waits only on its 2D art, and
// a transition started before the movie is open runs on its nominal length (transitionState).
bool ObjectNCT_BonusIntro::isReady() { return title_ && title_->isReady() && cracks_->isReady(); }

void ObjectNCT_BonusIntro::onStart()
{
    titleState_ = 1;
    active_ = false;
    for (glb::MicaHandle* h : {title_.get(), cracks_.get()}) {
        playBank(*h, kIntroEntry, true);
        h->setVisible(false);
    }
    movie_->setVisible(false);
}

bool ObjectNCT_BonusIntro::release()
{
    title_.reset();
    cracks_.reset();
    movie_.reset();
    return true;
}

void ObjectNCT_BonusIntro::startTransition()
{
    active_ = true;
    movie_->setVisible(true);
    movie_->restart();
    cracks_->setVisible(true);
    playBank(*cracks_, kIntroEntry, false);
}

void ObjectNCT_BonusIntro::showGetReady()
{
    titleState_ = 1;
    title_->setVisible(true);
    playBank(*title_, kIntroEntry, false);
}

bool ObjectNCT_BonusIntro::isTransitionFinished() const { return !active_ || movie_->isEnd(); }

DisplayState ObjectNCT_BonusIntro::transitionState() const
{
    if (!movie_ || !movie_->isReady())
        return DisplayState::NotReady;
    return isTransitionFinished() ? DisplayState::Ended : DisplayState::Running;
}

void ObjectNCT_BonusIntro::hide()
{
    movie_->setVisible(false);
    for (glb::MicaHandle* h : {title_.get(), cracks_.get()}) {
        playBank(*h, kIntroEntry, false);
        h->setVisible(false);
    }
}

void ObjectNCT_BonusIntro::update()
{
    if (active_ && movie_->isEnd()) {
        // The last picture stays until the doors cover it.
        movie_->pause();
        active_ = false;
    }
    if (titleState_ == 1 && title_->isVisible() && title_->isEnd()) {
        titleState_ = 2;
        playBank(*title_, kIntroLoop, true);
    }
    movie_->update();
    title_->update();
    cracks_->update();
}

void ObjectNCT_BonusIntro::draw(glb::SceneHandle* scene)
{
    movie_->draw(scene);
    if (cracks_->isVisible())
        cracks_->draw(scene);
    if (title_->isVisible())
        title_->draw(scene);
}

} // namespace app
