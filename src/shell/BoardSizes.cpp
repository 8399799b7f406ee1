// Game > Board: the running rule set on a board of another size, in another number of colours,
// as a variant with a name and best scores of its own.
#include "TarnelAppDelegate.h"
#include "rules/BoardVariant.h"

const plist::Value* TarnelAppDelegate::rulesToPlay() {
    variantRules.reset();
    if (!currentRules) return nullptr;
    if (boardSize.standard()) return currentRules;
    variantRules =
        rules::boardVariant(*currentRules, boardSize.width, boardSize.height, boardSize.colours);
    return variantRules ? &*variantRules : currentRules;
}

void TarnelAppDelegate::updateBoardMenu() {
    // Before a game the choice waits for the next one; a running game whose board is laid out
    // by its rule set keeps it as written.
    const bool enabled = !gameInfo || !currentRules || rules::fillsAtRandom(*currentRules);
    toolkit.setBoardSizes(features::boardMenuTitles(boardSize,
                                                    [this](const char* context, const char* text) {
                                                        return toolkit.translate(context, text);
                                                    }),
                          features::boardMenuIndex(boardSize), enabled);
}

void TarnelAppDelegate::chooseBoardSize(size_t index) {
    // Never from inside an action's alert: the drain that showed it is still running.
    if (drainingEvents) return;
    const std::vector<features::BoardPreset>& presets = features::boardPresets();
    features::BoardSize chosen;
    if (index < presets.size()) {
        chosen = presets[index].size;
    } else if (index == presets.size()) {
        // The dialog starts from the size in use: the custom one, else the running board's.
        std::array<int, 3> start = {boardSize.width, boardSize.height, boardSize.colours};
        if (boardSize.standard())
            start = gameInfo ? std::array<int, 3>{gameInfo->boardSpec.boardWidth,
                                                  gameInfo->boardSpec.boardHeight,
                                                  gameInfo->pieceSpec.numColors}
                             : std::array<int, 3>{8, 8, 4};
        const std::optional<std::array<int, 3>> answer = toolkit.runBoardSizeDialog(
            start, {features::kBoardSideMin, features::kBoardSideMin, features::kColoursMin},
            {features::kBoardSideMax, features::kBoardSideMax, features::kColoursMax});
        if (answer) chosen = {(*answer)[0], (*answer)[1], (*answer)[2]};
        if (!answer || chosen.standard() || !features::fits(chosen)) {
            updateBoardMenu();  // the menu's check mark back where it was
            return;
        }
    } else {
        return;
    }
    settleBeforeCommand();
    leaveBestScoresView();
    boardSize = chosen;
    boardSizeFromCommandLine = false;
    settingsChanged();
    // A board of the new size, under the variant's name; before a game the choice waits.
    if (gameInfo && currentRules) startGame();
    updateBoardMenu();
    updateStatusLine();
    updateHover();
    updateGameMenu();
}
