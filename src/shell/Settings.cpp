// The player's settings (the colour-blind pieces, moves in motion, the board size, the game last
// chosen), kept in the toolkit's settings store, and what changing one changes on the board.
#include <cstdio>
#include <string>

#include "TarnelAppDelegate.h"
#include "features/Translate.h"
#include "features/PiecePalette.h"

namespace {
constexpr const char* kColourBlindKey = "ColourBlindPieces";
constexpr const char* kAnimateKey = "AnimateMoves";
constexpr const char* kBoardSizeKey = "BoardSize";  // "Standard" or "12x10x5"
constexpr const char* kLastGameKey = "LastGame";    // the title last chosen
}  // namespace

std::string TarnelAppDelegate::settingsPath() const {
    const std::string folder = toolkit.applicationFolder();
    return folder.empty() ? std::string() : folder + "/Settings.dict";
}

void TarnelAppDelegate::loadSettings() {
    const std::string where = toolkit.settingsLocation();
    if (const std::string problem = toolkit.settingsProblem(); !problem.empty()) {
        printf("Settings in %s could not be read (%s); the defaults are used\n", where.c_str(),
               problem.c_str());
        return;
    }
    const std::optional<std::string> size = toolkit.setting(kBoardSizeKey);
    const std::optional<std::string> colourBlind = toolkit.setting(kColourBlindKey);
    lastGameChosen = toolkit.setting(kLastGameKey).value_or(std::string());
    if (const std::optional<std::string> animate = toolkit.setting(kAnimateKey)) {
        if (*animate == "true" || *animate == "false")
            animateMoves = *animate == "true";
        else
            printf("Settings in %s: %s: \"%s\" where true or false is expected\n", where.c_str(),
                   kAnimateKey, animate->c_str());
    }
    if (!size && !colourBlind) {
        loadEarlierSettings();
        return;
    }
    if (size && !boardSizeFromCommandLine) {
        if (const std::optional<features::BoardSize> parsed = features::parseBoardSize(*size))
            boardSize = *parsed;
        else
            printf(
                "Settings in %s: %s: \"%s\" is not a board size such as 12x10x5 or "
                "Standard\n",
                where.c_str(), kBoardSizeKey, size->c_str());
    }
    if (colourBlind) {
        if (*colourBlind == "true")
            colourBlindPieces = true;
        else if (*colourBlind == "false")
            colourBlindPieces = false;
        else
            printf("Settings in %s: %s: \"%s\" where true or false is expected\n", where.c_str(),
                   kColourBlindKey, colourBlind->c_str());
    }
}

void TarnelAppDelegate::loadEarlierSettings() {
    // An earlier version kept the two settings in Settings.dict beside the best scores: read
    // once, they move to the settings store, and the file is no longer written.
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
    bool found = false;
    if (const plist::Value* size = read.value.find(kBoardSizeKey);
        size && !boardSizeFromCommandLine) {
        const std::optional<features::BoardSize> parsed =
            size->isString() ? features::parseBoardSize(size->asString()) : std::nullopt;
        if (parsed)
            boardSize = *parsed, found = true;
        else
            printf("Settings in %s: %s: not a board size such as 12x10x5 or Standard (line %d)\n",
                   path.c_str(), kBoardSizeKey, size->line());
    }
    if (const plist::Value* colourBlind = read.value.find(kColourBlindKey)) {
        if (colourBlind->isBoolean())
            colourBlindPieces = colourBlind->asBoolean(), found = true;
        else if (colourBlind->isInteger())
            colourBlindPieces = colourBlind->asInteger() != 0, found = true;
        else
            printf("Settings in %s: %s: a %s where a boolean is expected (line %d)\n", path.c_str(),
                   kColourBlindKey, colourBlind->typeName(), colourBlind->line());
    }
    if (found) saveSettings();
}

std::string TarnelAppDelegate::saveSettings() {
    // Other keys (written by a later version of the game, or by hand) stay as they are.
    std::string notSaved =
        toolkit.setSetting(kColourBlindKey, colourBlindPieces ? "true" : "false");
    if (notSaved.empty())
        notSaved = toolkit.setSetting(kAnimateKey, animateMoves ? "true" : "false");
    // A size asked for on the command line holds for that run only.
    if (notSaved.empty() && !boardSizeFromCommandLine)
        notSaved = toolkit.setSetting(kBoardSizeKey, features::boardSizeText(boardSize));
    return notSaved;
}

void TarnelAppDelegate::rememberGameChosen(const std::string& title) {
    if (title == lastGameChosen) return;
    lastGameChosen = title;
    // Not worth an alert: the selection window simply preselects nothing next time.
    if (const std::string notSaved = toolkit.setSetting(kLastGameKey, title); !notSaved.empty())
        printf("Settings could not be saved to %s: %s\n", toolkit.settingsLocation().c_str(),
               notSaved.c_str());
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
        const std::string where = toolkit.settingsLocation();
        printf("Settings could not be saved to %s: %s\n", where.c_str(), notSaved.c_str());
        toolkit.runAlert(" ",
                         features::fillIn(toolkit.translate("Alerts",
                                                            "Your settings could not be saved to "
                                                            "%1: %2. They hold until the game "
                                                            "ends."),
                                          {where, notSaved}),
                         "OK");
    }
}
