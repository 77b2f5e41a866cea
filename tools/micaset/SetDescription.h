// The text description of a 2D animation set: scenes' families, faces, casts, banks, motions and tracks, and the crop sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace micaset {

struct KeyText {
    std::int32_t frame = 0;
    double value = 0.0;        // float and integer tracks
    std::uint32_t color = 0;   // colour tracks
    std::int32_t comp = 1;     // COMP_LINEAR
    float tangentStart = 0.0f; // slopes per frame
    float tangentEnd = 0.0f;
};

struct TrackText {
    std::string name; // "trans_x" ... "user2"
    bool loop = false;
    std::vector<KeyText> keys;
};

struct MotionText {
    std::int32_t id = 0;
    std::vector<TrackText> tracks;
};

struct BankText {
    std::int32_t endFrame = 0;
    std::vector<MotionText> motions;
};

struct FaceText {
    std::int32_t matrixIndex = 0;
    std::int32_t castType = 1; // CAST_NULL
    bool active = false;
    std::int32_t width = 0, height = 0;
    std::int32_t texIndex = 0, cropIndex = 0;
    std::int32_t attr = 0;
    std::uint32_t material = 0xFFFFFFFFu;
    std::uint32_t corners[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::string text, font;
    std::vector<std::pair<std::int32_t, std::int32_t>> patterns; // textureId, cropId
};

struct CastText {
    std::int32_t id = 0;
    std::int32_t matrixIndex = 0; // defaults to the id
    // The record's own default scale is (0, 0), which draws nothing: a description that leaves the scale
    // out means the cast at its natural size.
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotate = 0, pivotX = 0, pivotY = 0;
    std::int32_t attr = 0;
    std::int32_t user[3] = {0, 0, 0};
    std::int32_t parent = -1;
    // Computed from the parents in cast order unless given.
    std::int32_t child = -1, next = -1, prev = -1;
    bool childGiven = false, nextGiven = false, prevGiven = false;
};

struct FamilyText {
    std::vector<FaceText> faces;
    std::vector<CastText> casts;
};

struct SceneText {
    std::string name; // the scene's file is <name>.mcn
    std::vector<FamilyText> families;
    std::vector<BankText> banks;
};

struct CropText {
    std::int32_t id = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    // The pixel rectangle the placeholder picture paints (from the
    // coordinates when given as texture coordinates).
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::string label;
    std::string shape; // placeholder picture: empty for a plain panel, else a figure in the colour (a reel symbol),
                       // or "frame": a border in the colour, clear inside
    std::uint32_t color = 0;
    bool colorGiven = false;
    // The part of the crop its label is fitted in (pixels from the crop's top left corner), where the
    // game draws something of its own on the rest; the whole crop unless given.
    std::int32_t labelX = 0, labelY = 0, labelW = 0, labelH = 0;
    bool labelBoxGiven = false;
};

struct SheetText {
    std::int32_t id = -1;
    std::int32_t width = 64, height = 64;
    std::string name, fileName, pathName;
    std::uint32_t background = 0x40202020u;
    std::vector<CropText> crops;
};

struct SetText {
    std::string name; // the crop table and model are <name>.mcr and <name>.tpo
    std::vector<SheetText> sheets;
    std::vector<SceneText> scenes;
};

// Parses a description; on failure error holds "<line>: <what>" and the
// result is false.
bool parseSet(const std::string& text, SetText& out, std::string& error);

} // namespace micaset
