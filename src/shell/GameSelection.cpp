// The selection window, game start and the "Actions" menu.
#include <cstdio>

#include "TarnelAppDelegate.h"

void TarnelAppDelegate::setupGameSelections() {
    // Reads RulesDict.dict, or writes the built-in rule sets when there is none.
    createTestRulesDict();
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
}

void TarnelAppDelegate::selectGame(void*) {
    const std::string title = gameSelection->titleOfSelectedItem();
    if (!allGameRules) return;
    currentRules = allGameRules->find(title);
    if (!currentRules) return;
    const plist::Value* description = currentRules->find("GameDescription");
    gameDescription->setDescription(description && description->isString() ? description->asString()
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
    gameInfo = createStructsFromRulesDict(currentRules);
    if (!gameInfo) return;

    if (gameWindow) gameWindow->makeKeyAndOrderFront();
    forgetMoves();
    scoresFromMenu = false;
    // Another game may have another size: the cursor starts again, hidden, at the corner.
    focus.reset();
    // `--board N` names the first board; every later one takes a fresh number.
    dealBoard(boardNumbers.forNewGame());
    // A window not on screen yet draws its first frame when it is exposed.
    if (!gameWindow || gameWindow->glView().isExposed()) drawBoard();
    if (window_) window_->close();
    gameStarted = 1;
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
