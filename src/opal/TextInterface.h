// What the game's handle layer calls of the text renderer, in one place.
//
// The handle layer's names map onto this library's as follows:
//   FontManager: create(1, slots), registerDriver, "register a resource in a slot" = openSlot,
//     "release font data" = closeSlot, "commit after registration" = rebuildAll, update,
//     "free a mesh set" = releaseTextMesh, "character code mode" = getTextEncoding,
//     getEscapeChar, "glyph look-up" = getGlyph, "named-character look-up" = findGaijiCode,
//     "embedded-sprite look-up" = findGaijiSprite.
//   Back-ends: FontResourceGFO::load(path), FontResourceFiT::loadPrimary/loadSecondary(path),
//     FontDriverGFO(), FontDriverFiT(pages, pageSize).
//   FontText(slot, 0, capacity, false); the work area holds capacity bytes of scratch,
//     capacity UTF-16 units and capacity glyph records.
//   FontObject: setFont = setFontSlot, getAttributes = getAttr, setAttributes = setAttr,
//     setColor, setPosition, setMatrix, setDefaultM = setCharSpacing,
//     "allocate its mesh set" = createTextMesh, "update it" = setTextByString/setTextByCodes
//     then buildMesh, endDraw = TextMesh::commit ... TextMesh::resetCounts.
//     setFlag: the handle layer sets GlyphAttr::nFlags through getAttr/setAttr.
//   FontStringParser: start = setup(ParserSetup), emit = next, readNumber, readText,
//     readFloat (protected, for a derived parser), embedTableVariable.
//   CodeUtils: garnet::CodeUtils (utf8ToUtf16, sjisToUtf16N, eucToSjis, strLength, wstrLength).
//   HashTable: opal::HashTable (init, clear, find, insertMulti, insertUnique).
//
// Drawing, once per frame: buildMesh writes the vertices into the object's pools; TextMesh::commit
// closes the batches and queues the upload; every TextMesh::getMesh(mesh, i) that is not null
// gives its `drawable` to a scene's addMesh; FontManager::update (the end of the frame) uploads
// what the outline back-end drew on its pages; TextMesh::resetCounts starts the next frame.
#pragma once

#include "opal/FontDriver.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontObject.h"
#include "opal/FontResource.h"
#include "opal/FontStringParser.h"
#include "opal/FontText.h"
#include "opal/GaijiSprite.h"
#include "opal/GlyphAttr.h"
#include "opal/TextMesh.h"
#include "opal/FontResourceGFO.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"
