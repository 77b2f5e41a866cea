// The menu library's root: the button word, auto-repeat and the push/pop protocol of the menu stack.
#include "testmenu/OpmTest.h"

#include "testmenu/OpmError.h"
#include "testmenu/OpmMenu.h"

namespace {
constexpr const char kBanner[] = "\nlibopm Ver.1.09 Build:" __DATE__ " " __TIME__ "\n";
} // namespace

OpmTest::OpmTest(OpmDraw* draw) : repeatDelay_(kRepeatDelay), repeatInterval_(kRepeatInterval), draw_(draw) {}

// Report texts keep the library's stored form: quoted, with a literal backslash-n inside.
std::int32_t OpmTest::addMenu(OpmMenu* menu)
{
    if (kBanner[0] == '\0') {
        opmErrorPrint(opm_level::kError, "OpmTest::addMenu", "\"Error : Not Version\\n\"");
        return -1;
    }
    if (menu == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmTest::addMenu", "\"Error - Registration went wrong.\\n\"");
        return -1;
    }
    pendingMenu_ = menu;
    pushPending_ = 1;
    return depth_ + 1;
}

std::int32_t OpmTest::onTick(std::uint32_t input)
{
    const std::uint32_t held = input & opm_bit::kHeldMask;
    const std::uint32_t previous = lastWord_ & opm_bit::kHeldMask;
    std::uint32_t word = held;
    // The press that opened the menus must not act as a decide on it.
    if (firstTick_)
        firstTick_ = 0;
    else
        word |= ((~previous) & held) << 8;

    for (unsigned b = 0; b < 8; ++b) {
        std::uint8_t& count = holdCounters_[b];
        if (held & (1u << b))
            // From 255 the count re-enters the repeat cycle at the same phase, so the rhythm survives.
            count = count == 255 ? std::uint8_t((255 - repeatDelay_) % repeatInterval_ + repeatDelay_ + 1)
                                 : std::uint8_t(count + 1);
        else
            count = 0;
        if ((word & opm_bit::pressed(b)) != 0 ||
            (count >= repeatDelay_ && (count - repeatDelay_) % repeatInterval_ == 0))
            word |= opm_bit::trigger(b);
    }

    if (word & (opm_bit::pressed(2) | opm_bit::pressed(4)))
        word |= opm_bit::kNext;
    if (word & opm_bit::pressed(3))
        word |= opm_bit::kPrevious;

    if (popPending_) {
        popPending_ = 0;
        word |= opm_bit::kCoExit;
        if (!menus_.empty())
            menus_.pop_back();
        depth_ -= 1;
    }
    if (pushPending_) {
        pushPending_ = 0;
        word |= opm_bit::kEnter;
        if (pendingMenu_ == nullptr) {
            opmErrorPrint(opm_level::kError, "OpmTest::onTick", "\"Error - Registration went wrong.\\n\"");
            return -1;
        }
        menus_.push_back(pendingMenu_);
        pendingMenu_->setOwner(this);
        pendingMenu_ = nullptr;
        depth_ += 1;
    }
    if (exitState_ == 1) {
        exitState_ = 2;
        word |= opm_bit::kExit;
    }
    if (depth_ > 0) {
        if (exitState_ == 2) {
            exitState_ = 0;
            popPending_ = 1;
        }
        OpmMenu* top = menus_.empty() ? nullptr : menus_.back();
        if (top == nullptr) {
            opmErrorPrint(opm_level::kError, "OpmTest::onTick", "\"Error - Don't set Menu\\n\"");
            return 0;
        }
        top->onTick(word);
    }
    lastWord_ = word;
    return depth_;
}

OpmPosition OpmTest::onRender(OpmPosition start)
{
    if (menus_.empty())
        return start;
    OpmMenu* top = menus_.back();
    if (top == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmTest::onRender", "\"Error - Don't set Menu\\n\"");
        return start;
    }
    return top->onRender(start);
}

void OpmTest::addData(OpmData* data)
{
    if (data == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmTest::addData", "\"Error - Set Data error\\n\"");
        return;
    }
    for (OpmData*& d : data_) {
        if (d != nullptr && d->getName() == data->getName()) {
            d = data; // the old object is neither deleted nor told
            return;
        }
    }
    data_.push_back(data);
}

OpmData* OpmTest::getData(const std::string& name) const
{
    for (OpmData* d : data_)
        if (d != nullptr && d->getName() == name)
            return d;
    return nullptr;
}
