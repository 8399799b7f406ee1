// The player's settings (the colour-blind pieces), kept in Settings.dict beside the best
// scores, and what changing one changes on the board.
#include <cstdio>
#include <string>

#include "TarnelAppDelegate.h"
#include "features/PiecePalette.h"

namespace {
constexpr const char* kColourBlindKey = "ColourBlindPieces";
constexpr const char* kBoardSizeKey = "BoardSize";  // "Standard" or "12x10x5"
}  // namespace

std::string TarnelAppDelegate::settingsPath() const {
    const std::string folder = toolkit.applicationFolder();
    return folder.empty() ? std::string() : folder + "/Settings.dict";
}

void TarnelAppDelegate::loadSettings() {
    const std::string path = settingsPath();
    if (path.empty()) return;
    const plist::ReadResult read = plist::readFile(path);
    if (read.missing) return;  // nothing chosen yet
    if (!read.ok) {
        printf("Settings in %s could not be read (%s); the defaults are used\n", path.c_str(),
               read.reason.c_str());
        return;
    }
    if (!read.value.isDictionary()) {
        printf("Settings in %s: its top level is not a dictionary; the defaults are used\n",
               path.c_str());
        return;
    }
    if (const plist::Value* size = read.value.find(kBoardSizeKey);
        size && !boardSizeFromCommandLine) {
        const std::optional<features::BoardSize> parsed =
            size->isString() ? features::parseBoardSize(size->asString()) : std::nullopt;
        if (parsed)
            boardSize = *parsed;
        else
            printf("Settings in %s: %s: not a board size such as 12x10x5 or Standard (line %d)\n",
                   path.c_str(), kBoardSizeKey, size->line());
    }
    const plist::Value* colourBlind = read.value.find(kColourBlindKey);
    if (!colourBlind) return;
    if (colourBlind->isBoolean())
        colourBlindPieces = colourBlind->asBoolean();
    else if (colourBlind->isInteger())
        colourBlindPieces = colourBlind->asInteger() != 0;
    else
        printf("Settings in %s: %s: a %s where a boolean is expected (line %d)\n", path.c_str(),
               kColourBlindKey, colourBlind->typeName(), colourBlind->line());
}

std::string TarnelAppDelegate::saveSettings() {
    const std::string path = settingsPath();
    if (path.empty()) return {};  // a run without a folder keeps its settings in memory
    // Read again under the lock: keys written by a later version of the game, or by hand,
    // stay as they are.
    plist::WriteLock lock(path);
    if (lock.busy()) return lock.error();
    plist::ReadResult read = plist::readFile(path);
    if (read.cannotOpen && !read.missing) return read.reason;
    plist::Value settings =
        read.ok && read.value.isDictionary() ? std::move(read.value) : plist::Value::dictionary();
    settings.set(kColourBlindKey, plist::Value::boolean(colourBlindPieces));
    // A size asked for on the command line holds for that run only.
    if (!boardSizeFromCommandLine)
        settings.set(kBoardSizeKey, plist::Value::string(features::boardSizeText(boardSize)));
    return plist::writeFileAtomically(path, settings);
}

void TarnelAppDelegate::recolourPieces() {
    if (!gameInfo) return;
    for (BoardPiece& piece : gameInfo->boardSpec.pieces)
        if (const auto c = features::colourFor(piece.color, colourBlindPieces))
            piece.red = c->red, piece.green = c->green, piece.blue = c->blue;
}

void TarnelAppDelegate::setColourBlindPieces(bool on) {
    if (on == colourBlindPieces) return;
    colourBlindPieces = on;
    // Every piece changes colour and gains (or loses) its symbol: the board is drawn whole.
    recolourPieces();
    frameChangedAll();
    updateGameMenu();
    settingsChanged();
}

void TarnelAppDelegate::settingsChanged() {
    const std::string notSaved = saveSettings();
    if (!notSaved.empty()) {
        printf("Settings could not be saved to %s: %s\n", settingsPath().c_str(), notSaved.c_str());
        toolkit.runAlert(" ",
                         "Your settings could not be saved to " + settingsPath() + ": " + notSaved +
                             ". They hold until the game ends.",
                         "OK");
    }
}
