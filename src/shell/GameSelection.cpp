// The selection window, game start and the "Actions" menu.
#include <cstdio>
#include <string>

#include "TarnelAppDelegate.h"

namespace {

// The description view gets at most this many characters (code points). A longer text (a rule
// set with a 10 MB description) would take the view seconds and hundreds of MiB to lay out,
// for text nobody scrolls through; its start and a line saying the rest was left out serve.
constexpr size_t kDescriptionShown = 64 * 1024;

std::string leftOutLine(size_t kept) {
    return "\n\n[The rest of the description is left out: only its first " + std::to_string(kept) +
           " characters are shown.]";
}

bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;  // not a UTF-8 continuation byte
}

// The offset of character number n (counting from 0), or npos when the text has no more than
// n characters.
size_t offsetOfCharacter(const std::string& text, size_t n) {
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!startsCharacter(text[at])) continue;
        if (seen == n) return at;
        ++seen;
    }
    return std::string::npos;
}

// The description as the view shows it: whole when it fits, otherwise cut between two
// characters and the line added, the two together within kDescriptionShown.
std::string shownDescription(const std::string& text) {
    if (offsetOfCharacter(text, kDescriptionShown) == std::string::npos) return text;
    // The line says how many were kept, a number never longer than kDescriptionShown's.
    const size_t kept = kDescriptionShown - leftOutLine(kDescriptionShown).size();
    return text.substr(0, offsetOfCharacter(text, kept)) + leftOutLine(kept);
}

}  // namespace

void TarnelAppDelegate::setupGameSelections() {
    // Reads RulesDict.dict, or writes the built-in rule sets when there is none.
    createTestRulesDict();
    // What a rule-set author got wrong in the game's own file is shown once the launch is done.
    if (const std::string path = rulesPath(); !path.empty() && !plist::readFile(path).missing) {
        RulesFileCheck check = checkRulesFileContents(path);
        if (!check.lines.empty()) launchRulesCheck = std::move(check);
    }
    listOtherGames();
    if (!allGameRules) return;

    gameSelection->removeAllItems();
    gameSelection->addItem("None");
    // Only Zorede is offered; other rule sets stay loaded for whoever wants them.
    for (const auto& [name, rules] : allGameRules->asDictionary()) {
        if (name == "Zorede") {
            gameSelection->addItem(name);
            break;
        }
    }
    // The game chosen last time is chosen again, its description shown.
    if (!lastGameChosen.empty() && gameSelection->selectItem(lastGameChosen)) selectGame();
}

void TarnelAppDelegate::selectGame(void*) {
    const std::string title = gameSelection->titleOfSelectedItem();
    if (!allGameRules) return;
    currentRules = allGameRules->find(title);
    if (!currentRules) return;
    rememberGameChosen(title);
    const plist::Value* description = currentRules->find("GameDescription");
    gameDescription->setDescription(description && description->isString()
                                        ? shownDescription(description->asString())
                                        : std::string());
}

void TarnelAppDelegate::startGame(void*) {
    // Without a context there is nothing to play on (the run is ending).
    if (launch.hasFailed()) return;
    // The window and its renderer are still being made; the game starts when they are.
    if (launch.deferStart()) return;
    if (gameInfo) {
        // The pieces under the last press and release go with the board.
        downPiece = upPiece = nullptr;
        gameInfo.reset();
    }
    if (!currentRules) return;
    gameInfo = createStructsFromRulesDict(rulesToPlay());
    updateBoardMenu();
    if (!gameInfo) return;

    if (gameWindow) gameWindow->makeKeyAndOrderFront();
    forgetMoves();
    abandoned.drop();  // it belonged to the game before
    scoresFromMenu = false;
    // Another game may have another size: the cursor starts again, hidden, at the corner.
    focus.reset();
    // `--board N` names the first board; every later one takes a fresh number.
    dealBoard(boardNumbers.forNewGame());
    playFingerprint = savedgame::rulesFingerprint(*currentRules);
    // A game loaded, or the one kept at the last quit, plays on from where it was: its start
    // was announced when it began.
    bool continued = false;
    if (gameToLoad) {
        restoreSavedGame(*gameToLoad);
        resumeLookedAt.push_back(gameInfo->gameName);  // the loaded game replaces the kept one
        continued = true;
    } else {
        continued = resumeSavedGame();
    }
    updateHover();
    // A window not on screen yet draws its first frame when it is exposed.
    if (!gameWindow || gameWindow->glView().isExposed()) drawBoard();
    if (window_) window_->close();
    gameStarted = continued ? 0 : 1;
    gamePaused = 0;
    if (scoresTimer) {
        scoresTimer->invalidate();
        scoresTimer.reset();
    }
    if (!playTimersStarted) {
        playTimersStarted = true;
        // Input is polled only while some waits, so an idle board costs nothing.
        if (gameWindow) gameWindow->setInputListener([this] { inputArrived(); });
        if (gameWindow)
            gameWindow->setPointerListener(
                [this](bool over, float x, float y) { pointerMoved(over, x, y); });
    }
    // The event timer serves the new game (it rests whenever there is nothing to do).
    wakeEventTimer();
    updateStatusLine();
    updateGameMenu();
}

void TarnelAppDelegate::checkMenuAction(platform::MenuItem* sender) {
    // Chosen by its key: the key itself reaches the game through the input poll, once.
    if (gameWindow && gameWindow->currentEventIsKeyDown()) return;
    if (gamePaused) return;
    if (!sender) return;
    const std::string key = sender->keyEquivalent();
    if (key.empty()) return;
    if (UserEvent* userEvent = charIsUserAction(static_cast<int8_t>(key[0]))) {
        const uint64_t asks = frames.asks();
        finishMoveAnimation();  // as a key would
        processUserEvent(userEvent);
        runQueuedEventsNow();
        updateStatusLine();
        updateHover();
        drawFrameIfAsked(asks);
    }
}

int TarnelAppDelegate::startGameNamed(const std::string& name) {
    if (!allGameRules) {
        // Why the file could not be read was said as it was read.
        std::fprintf(stderr, "tarnel: cannot start \"%s\": the rules file %s could not be read.\n",
                     name.c_str(), rulesPath().c_str());
        return 1;
    }
    const plist::Value* rules = allGameRules->find(name);
    if (!rules) {
        std::string names;
        for (const auto& entry : allGameRules->asDictionary()) names += "\n  " + entry.first;
        if (names.empty()) names = "\n  (none)";
        // Without a folder the built-in rule sets serve from memory.
        const std::string where = rulesPath().empty() ? "the built-in rule sets" : rulesPath();
        std::fprintf(stderr, "tarnel: there is no rule set named \"%s\" in %s. Its rule sets:%s\n",
                     name.c_str(), where.c_str(), names.c_str());
        return 2;
    }
    currentRules = rules;
    startGame();
    if (!gameInfo) {
        std::fprintf(stderr, "tarnel: cannot start \"%s\": its rule set makes no game.\n",
                     name.c_str());
        return 1;
    }
    return 0;
}
