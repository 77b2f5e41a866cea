// Each title's sound files and cue-name tables (the logical sound id is the position in the table).
#include "media/GameSound.h"

#include <iterator>

namespace app {

// Rows stand in the same order as kTables below, so one title number picks both the files and the
// cue names: number 2 gives the MOSAIC_DE_PICO files here and kMosaicDePicoCues there. A row
// inserted or moved in just one of the two tables would pair a title's banks with another title's
// names. The paths are relative, so they resolve against the process's working directory.
const TitleSoundFiles TitleSoundFileTable[kSoundTitleCount] = {
    {"./Data/sound/ZPR/ZEPHYR.xgs", "./Data/sound/ZPR/ZEPHYR.xwb", "", "./Data/sound/ZPR/ZEPHYR.xsb"},
    {"./Data/sound/NCT/NCT.xgs", "./Data/sound/NCT/NCT.xwb", "", "./Data/sound/NCT/NCT.xsb"},
    {"./Data/sound/MSC/MOSAIC_DE_PICO.xgs", "./Data/sound/MSC/MOSAIC_DE_PICO.xwb", "",
     "./Data/sound/MSC/MOSAIC_DE_PICO.xsb"},
    {"./Data/sound/RGN/REGENT.xgs", "./Data/sound/RGN/REGENT.xwb", "", "./Data/sound/RGN/REGENT.xsb"},
    {"./Data/sound/DCP/DECA_POKER.xgs", "./Data/sound/DCP/DECA_POKER.xwb", "", "./Data/sound/DCP/DECA_POKER.xsb"},
};

namespace {

// The same name may stand at several ids; each is used exactly as written.
constexpr const char* kZephyrCues[42] = {
    "SPINBGM_01", "SPINBGM_02", "SPINBGM_03", "SPINBGM_04", "SPINBGM_05", "SPINBGM_06", "FREESPINBGM",
    "FREESPINEND", "SPINBGM_01", "SPINBGM_02", "SPINBGM_03", "SPINBGM_04", "SPINBGM_05", "SPINBGM_06", "BETBUTTON",
    "HELPBUTTON", "MAX_LINE_01", "MAXCOININ", "SE_100YEN_COUNT_END", "TRIGER", "DRUMROLL", "ROLLEND", "FREESPIN",
    "ZEPHYR", "JP_JINGLE", "LONGERSPIN", "REELSTOP", "WILD_01", "WILD_02", "WILD_03", "WILD_04", "WILD_05",
    "WIN_LONG", "WIN_SHORT", "BURNING", "SYMBOL_BELL", "DOUBLESTAGE", "SE_FIX", "WILD_05", "DOUBLEUP_WIN",
    "DOUBLEUP_LOSE", "DOUBLEPUSH",
};

// Runs of numbered names sit at a fixed distance from their ids: bet1 to bet20 are ids 26 to 45,
// and reel_spin_01 to reel_spin_20 are ids 91 to 110. Not every run is in numeric order, since
// bs3_z12_1 is id 76 and bs3_z11_1 is id 77, so an id cannot be computed from the number in the
// name everywhere. Upper and lower case are mixed and have to stay as they are.
constexpr const char* kNocturneCues[123] = {
    "ERROR", "BETBUTTON", "RAMCLEAR", "CANCEL", "HELPBUTTON", "REPEATBET", "COINOUT", "COININ", "WIN01", "WIN02",
    "WIN03", "WIN04", "orbek", "DOUBLESTAGE", "DOUBLEPUSH", "SE_FIX", "SE_WIN_COUNTUP", "SPIN", "b_value",
    "b_get_ticket", "B1_smart_1", "B1_smart_2", "B1_smart_3", "B1_smart_4", "B1_smart_5", "b3_end", "bet1", "bet2",
    "bet3", "bet4", "bet5", "bet6", "bet7", "bet8", "bet9", "bet10", "bet11", "bet12", "bet13", "bet14", "bet15",
    "bet16", "bet17", "bet18", "bet19", "bet20", "line1", "line2", "line3", "line4", "line5", "bs_brake",
    "bs_groan1", "bs_groan2", "bs_groan3", "bs_select_bgm", "bs_trans1", "bs_trans2", "bs0_open", "bs1_intro",
    "bs1_shoot", "bs2_L_appear", "bs2_L_die", "bs2_M_die", "bs2_R_die", "bs2_monitor", "bs3_z1_1", "bs3_z2_1",
    "bs3_z3_1", "bs3_z4_1", "bs3_z5_1", "bs3_z6_1", "bs3_z7_1", "bs3_z8_1", "bs3_z9_1", "bs3_z10_1", "bs3_z12_1",
    "bs3_z11_1", "bs3_zall_2", "symbol_W1", "symbol_M1", "symbol_M2", "symbol_M3", "symbol_SC", "symbol_LO",
    "billin1", "billin5", "billin10", "billin20", "billin50", "billin100", "reel_spin_01", "reel_spin_02",
    "reel_spin_03", "reel_spin_04", "reel_spin_05", "reel_spin_06", "reel_spin_07", "reel_spin_08", "reel_spin_09",
    "reel_spin_10", "reel_spin_11", "reel_spin_12", "reel_spin_13", "reel_spin_14", "reel_spin_15", "reel_spin_16",
    "reel_spin_17", "reel_spin_18", "reel_spin_19", "reel_spin_20", "rollup_tune", "rollup_end1", "rollup_end2",
    "payshelp", "maxbet", "change", "b1_bgm", "b2_bgm", "b3_bgm", "DOUBLEUP_WIN", "DOUBLEUP_LOSE",
    "SE_REEL_STOP_NORMAL",
};

// Repeated names keep later ids in place: SPIN_BGM is both id 0 and id 2, COUNTUP both 6 and 29,
// and SYMBOL_EXPAND_04 both 33 and 34. Dropping a repeat would shift each id after it by one, so
// callers would play the neighbouring sound without any error here.
constexpr const char* kMosaicDePicoCues[48] = {
    "SPIN_BGM", "FREESPIN_BGM", "SPIN_BGM", "BETBUTTON", "MAX_LINE_01", "HELPBUTTON", "COUNTUP", "COUNTUP_END",
    "SE_FIX", "SE_100YEN_COUNT_END", "SPIN", "STOP", "MARACASSTOP", "MARACASSTOP_02", "MARACASSTOP_03", "WILDSTOP",
    "RAINBOWREELSTOP", "FREESPIN_JINGLE", "FREESPINEND_JINGLE", "PICO_MARACAS", "PICO_POSE", "WIN01", "WIN02",
    "WIN03", "WIN04", "PICO_VOICE", "SE_SYMBOL_INFO_01", "REACH_SPIN", "FREESPIN_COUNTUP", "COUNTUP",
    "SYMBOL_EXPAND_01", "SYMBOL_EXPAND_02", "SYMBOL_EXPAND_03", "SYMBOL_EXPAND_04", "SYMBOL_EXPAND_04", "CORRECT",
    "SE_TOUCH_01", "VOICE_YEAR", "VOICE_YAHOO", "APPLAUSE", "DOUBLESTAGE", "SE_FIX", "WIN02", "DOUBLEUP_WIN",
    "DOUBLEUP_LOSE", "DOUBLEPUSH", "SE_FREESPIN_COUNTUP", "SE_FREESPIN_COUNTUP_END",
};

// Ids do not carry over from one title to another: BETBUTTON is 4 here but 14 for kZephyrCues and
// 3 for kMosaicDePicoCues. Two ids may share a sound, as 27 and 28 do with SE_FORBIDDEN.
constexpr const char* kRegentCues[41] = {
    "BGM_NORMAL", "BGM_CHANCE", "BGM_JOKER_CHANCE", "BUTTON", "BETBUTTON", "SE_BET_LARGE", "HELPBUTTON", "SE_SPEED",
    "COUNTUP", "COUNTUP_END", "SE_100YEN_COUNT_END", "SE_CARD_CHOICE", "SE_CARD_CANCEL", "SE_CARD_DEAL", "SE_PASS",
    "SE_BET_OK", "SE_CHANCE_WIN", "SE_CARD_DEAL", "SE_CARD_OPEN", "SE_STAIRWAY", "SE_JOKER",
    "SE_START_PLAYER_ROULETTE", "SE_START_PLAYER_CHOSEN", "SE_START_PLAYER_CHOSEN_GOOD", "SE_EXCHANGE",
    "SE_PLAYER_TURN", "SE_CARD_CANCEL", "SE_FORBIDDEN", "SE_FORBIDDEN", "SE_EIGHT", "SE_REVOLUTION",
    "SE_ANTI_REVOLUTION", "SE_JOKER_INFO", "SE_FINISH", "SE_GAMEOVER", "WIN_01", "WIN_02", "WIN_03",
    "SE_JOKER_CHANCE_LOGO_01", "SE_JOKER_FALL_01", "SE_JOKER_FREE_01",
};

// DOUBLEUP_LOSE comes before DOUBLEUP_WIN here (ids 23 and 24), while the other tables that hold
// the pair have them the other way round. The win runs follow one another: SE_WIN_01 starts at id
// 32, SE_WIN_HIGH_01 at 42 and SE_WIN_FANFARE_01 at 52.
constexpr const char* kDecaPokerCues[66] = {
    "ERROR", "BETBUTTON", "MAX_LINE_01", "CANCEL", "HELPBUTTON", "DOUBLEPUSH", "REPEATBET", "COINOUT", "COININ",
    "ORBEK", "COUNTUP", "COUNTUP_END", "SE_CARD_OPEN", "SE_CARD_DECIDE", "SE_CARD_DEAL", "SE_CARD_CHOICE",
    "SE_CARD_CANCEL", "BGM_NORMAL", "BUTTON", "SE_SPEED", "SE_FIX", "SE_100YEN_COUNT_END", "DOUBLESTAGE",
    "DOUBLEUP_LOSE", "DOUBLEUP_WIN", "BGM_DOUBLEUP", "SE_SHAKE_01", "SE_SHAKE_02", "SE_DEALT_WAIT",
    "SE_DEALT_WIN_01", "SE_DEALT_WIN_02", "HOLD", "SE_WIN_01", "SE_WIN_02", "SE_WIN_03", "SE_WIN_04", "SE_WIN_05",
    "SE_WIN_06", "SE_WIN_07", "SE_WIN_08", "SE_WIN_09", "SE_WIN_10", "SE_WIN_HIGH_01", "SE_WIN_HIGH_02",
    "SE_WIN_HIGH_03", "SE_WIN_HIGH_04", "SE_WIN_HIGH_05", "SE_WIN_HIGH_06", "SE_WIN_HIGH_07", "SE_WIN_HIGH_08",
    "SE_WIN_HIGH_09", "SE_WIN_HIGH_10", "SE_WIN_FANFARE_01", "SE_WIN_FANFARE_02", "SE_WIN_FANFARE_03",
    "SE_CARD_EXCHANGE", "SE_CARD_OPEN_END_MELO_01", "SE_CARD_OPEN_END_MELO_02", "SE_CARD_OPEN_END_MELO_03",
    "SE_CARD_OPEN_END_MELO_04", "SE_CARD_OPEN_END_MELO_05", "SE_CARD_OPEN_END_MELO_06", "SE_CARD_OPEN_END_MELO_07",
    "SE_CARD_OPEN_END_MELO_08", "SE_CARD_OPEN_END_MELO_09", "SE_CARD_OPEN_END_MELO_10",
};

// Each count comes from the array's declared bound, not from the names written in it. Raising a
// bound without adding a name would compile and leave a null pointer at the end that the count
// still covers; adding a name without raising the bound does not compile.
constexpr SoundCueTable kTables[kSoundTitleCount] = {
    {kZephyrCues, std::size(kZephyrCues)},         {kNocturneCues, std::size(kNocturneCues)},
    {kMosaicDePicoCues, std::size(kMosaicDePicoCues)}, {kRegentCues, std::size(kRegentCues)},
    {kDecaPokerCues, std::size(kDecaPokerCues)},
};

} // namespace

// A title number outside the table falls back to title 0, so the reference is valid for whatever
// number comes in: 4 gives kDecaPokerCues, 5 gives kZephyrCues. The tables are constants, so the
// reference holds for the life of the program.
const SoundCueTable& titleCueTable(std::uint32_t title) { return kTables[title < kSoundTitleCount ? title : 0]; }

} // namespace app
