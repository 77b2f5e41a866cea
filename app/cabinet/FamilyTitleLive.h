// A title's family answers over the running program: its hand-pay booking and the family's screen hooks.
#pragma once

#include <cstdint>
#include <string>

#include "cabinet/SlotCabinetLive.h"
#include "framework/GameDTI.h"
#include "framework/slot/FamilyModes.h"
#include "framework/slot/TitleFamily.h"

namespace app {

// One title's id, class prefix and row for the family's modes.
struct FamilyTitleRow {
    std::uint32_t title; // TitleId
    const char* prefix;  // "RGN": its modes are "ModeRGN_Loading" and so on
    FamilyRow family;
};

// The family's title over the program's blocks of `row.title`: what the shared modes need of a
// title whose own play is not built, so that it never takes a medal it cannot give back.
class FamilyTitleLive : public FamilyTitle {
public:
    explicit FamilyTitleLive(const FamilyTitleRow& row);

    SlotCabinet& cabinet() override { return cabinet_; }
    const char* modeName(SlotMode mode) const override;
    const char* const* playScenes() const override;
    const FamilyRow& familyRow() const override { return row_.family; }
    void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) override;
    void completeAttendantPay() override;
    void showMessage(std::uint32_t, std::uint32_t, std::uint32_t) override {}

private:
    const FamilyTitleRow& row_;
    SlotCabinetLive cabinet_;
    // The family's modes by their SlotMode (the others fall back to the wait).
    std::string names_[std::size_t(SlotMode::Count)];
};

// The family's title of one row, for the modes' templates (TitleFlowMode<Mode, FamilyTitleOf<row>>).
template <const FamilyTitleRow& Row> class FamilyTitleOf final : public FamilyTitleLive {
public:
    FamilyTitleOf() : FamilyTitleLive(Row) {}
};

// The scenes of a title whose own are not built: the warning, the cabinet's bottom frame (the
// credit the player can still pay out) and the error page, closed by a null.
extern const char* const kFamilySceneNames[];

// In a class table (inside namespace app): a title's mode class, the family's mode Base over
// the title of Row, with its type record.
#define APP_FAMILY_MODE(Class, Base, Row)                                                          \
    class Class final : public ::app::TitleFlowMode<Base, ::app::FamilyTitleOf<Row>> {             \
        APP_GAME_CLASS(Class)                                                                      \
    };                                                                                             \
    APP_GAME_TYPE(Class)

// The root of such a title: it owns the family's scenes.
#define APP_FAMILY_ROOT(Class)                                                                     \
    class Class final : public ::app::FamilyModeRoot {                                             \
        APP_GAME_CLASS(Class)                                                                      \
    public:                                                                                        \
        Class() : FamilyModeRoot(::app::kFamilySceneNames) {}                                      \
    };                                                                                             \
    APP_GAME_TYPE(Class)

// The family's hand-pay booking into title `title`'s Meter and LastGame blocks and block 0, at
// the program's clock; nothing without a backup or on an upper screen (money is the main
// screen's).
void recordLiveAttendantPay(std::uint32_t title, std::uint8_t cause, std::uint32_t amountHundredths);

} // namespace app
