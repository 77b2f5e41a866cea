// Texts of the error screens and door panels, as the operator reads them.
#include "ErrorStringCsv.h"

#include <cstdio>
#include <iconv.h>

namespace tools {

namespace {

// Per error row: the two explanation lines shown under the error's name.
const char* const kExplanations[38][2] = {
    {"CPU温度が高くなっています", "換気を確認してください"},
    {"CPU温度が異常です", "電源を切って係員をお呼びください"},
    {"バックアップを保存できません", "係員をお呼びください"},
    {"バックアップデータが壊れています", "初期化しました"},
    {"ソフトウェアが更新されました", "初期化しました"},
    {"ソフトウェアが更新されました", ""},
    {"ゲーム設定が変更されました", ""},
    {"バックアップを手動で消去しました", ""},
    {"I/Oボードと通信できません", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード通信エラー", "係員をお呼びください"},
    {"I/Oボード内部エラー", "係員をお呼びください"},
    {"メダルセレクターが詰まりました", "係員をお呼びください"},
    {"コインセレクターが詰まりました", "係員をお呼びください"},
    {"ホッパーが払い出しすぎました", "係員をお呼びください"},
    {"ホッパーが止まりません", "係員をお呼びください"},
    {"ホッパーが空か詰まっています", "係員をお呼びください"},
    {"ホッパーのパルスが異常です", "係員をお呼びください"},
    {"ホッパーの駆動時間切れです", "係員をお呼びください"},
    {"C/Pボードと通信できません", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"C/Pボード通信エラー", "係員をお呼びください"},
    {"タッチパネルと通信できません", "係員をお呼びください"},
    {"タッチパネル通信エラー", "係員をお呼びください"},
    {"メダルバンクへの預け入れに失敗しました", "係員をお呼びください"},
    {"メダルバンクからの払い出しに失敗しました", "係員をお呼びください"},
};

// The error rows' names and codes, as the error table gives them.
const struct {
    // Row i takes its explanation lines from kExplanations[i], by index and not by code, so a row
    // added, dropped or moved in one table needs the same change in the other. The codes do not
    // run in order (index 2 is 3002, index 3 is 3001), and sorting this table alone would pair
    // names with the wrong texts.
    int code;
    const char* name;
} kRows[38] = {
    {90, "High CPU Temperature."}, {91, "Too High CPU Temperature."}, {3002, "Backup RAM Write Error."},
    {3001, "Backup RAM Data Bad."}, {3003, "Soft Version Changed."}, {3004, "Soft Sub Version Changed."},
    {3006, "Game Setting Changed."}, {3007, "Backup RAM Manual Clear."},
    {3100, "I/O Board Communication Timeout."}, {3101, "I/O Board Communication Error01."},
    {3102, "I/O Board Communication Error02."}, {3103, "I/O Board Communication Error03."},
    {3104, "I/O Board Communication Error04."}, {3105, "I/O Board Communication Error05."},
    {3106, "I/O Board Communication Error06."}, {3107, "I/O Board Communication Error07."},
    {3108, "I/O Board Communication Error08."}, {3109, "I/O Board Internal Error."},
    {3110, "Medal Selector Jam."}, {3111, "Coin Selector Jam."}, {3112, "Hopper Over Paid."},
    {3113, "Hopper Runaway."}, {3114, "Hopper Empty/Jam."}, {3116, "Hopper Pulse Error."},
    {3117, "Hopper Drive Timeout."}, {3200, "C/P Board Communication Timeout."},
    {3201, "C/P Board Communication Error01."}, {3202, "C/P Board Communication Error02."},
    {3203, "C/P Board Communication Error03."}, {3204, "C/P Board Communication Error04."},
    {3205, "C/P Board Communication Error05."}, {3206, "C/P Board Communication Error06."},
    {3207, "C/P Board Communication Error07."}, {3208, "C/P Board Communication Error08."},
    {3300, "Touch Panel Communication Timeout."}, {3301, "Touch Panel Communication Error01."},
    {8601, "MEDAL BANK DEPOSIT ERROR."}, {8602, "MEDAL BANK PAYOUT ERROR."},
};

// The door and warning panel texts: six groups of two lines.
const char* const kPanels[6][2] = {
    {"メインドアが開いています", "ドアを閉めてください"},
    {"ベリーボックスドアが開いています", "ドアを閉めてください"},
    {"セレクターパネルが開いています", "パネルを閉めてください"},
    {"しばらくお待ちください", ""},
    {"係員をお呼びください", ""},
    {"テストモード", ""},
};

} // namespace

// Converts the whole text in one iconv call. A converter that cannot be opened and a text that
// cannot be converted both give an empty string, which a caller cannot tell from an empty input.
std::string utf8ToSjis(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1))
        return {};
    // CP932 takes at most two bytes for a character and no more than UTF-8 does, so this buffer
    // cannot run out. Ten kana and kanji are 30 bytes in UTF-8: the buffer gets 64, iconv fills 20
    // and leaves outLeft at 44, and the resize below cuts the string to 20.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    // iconv moves both pointers and lowers both counters as it goes, so these must be local
    // copies; outLeft later tells how much was written.
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != std::size_t(-1);
    // Closed before the result is looked at, so the descriptor is released on the failing path
    // too.
    iconv_close(cd);
    if (!ok)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Joins the tables into one string, in table order. A text that fails to convert still gets its
// prefix and line end, so the line count stays at 38 * 3 + 6 * 2 = 126.
std::string makeErrorStringCsv()
{
    std::string csv;
    char prefix[32];
    for (int i = 0; i < 38; ++i) {
        const char* texts[3] = {kRows[i].name, kExplanations[i][0], kExplanations[i][1]};
        for (int j = 0; j < 3; ++j) {
            std::snprintf(prefix, sizeof prefix, "%d,%d,", kRows[i].code, j);
            // The text goes out without quotes or escapes, so a comma or line break added to a
            // table would reach the file as it is.
            csv += prefix + utf8ToSjis(texts[j]) + "\r\n";
        }
    }
    for (int k = 0; k < 6; ++k) {
        for (int j = 0; j < 2; ++j) {
            // Panels have no numeric code; the group index is put behind a word instead, as in
            // "PANEL2,1,".
            std::snprintf(prefix, sizeof prefix, "PANEL%d,%d,", k, j);
            csv += prefix + utf8ToSjis(kPanels[k][j]) + "\r\n";
        }
    }
    return csv;
}

} // namespace tools
