// Small helpers for the engine's tests: a controller on the headless toolkit, games built by
// hand, and boards written as text, one string per column from the bottom row up.
//   'A'..'J'  a piece of colour 1..10      'a'..'j'  the same, selected      '.'  empty
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace enginetest {

// A game with the given board size and no rules at all.
inline std::unique_ptr<GameInfo> makeGame(uint8_t width, uint8_t height, uint8_t numColors = 4) {
    auto g = std::make_unique<GameInfo>();
    g->boardSpec.boardWidth = width;
    g->boardSpec.boardHeight = height;
    g->pieceSpec.numColors = numColors;
    g->pieceSpec.numShapes = 1;
    g->pieceSpec.squareShapes = 1;
    g->setupSpec.setupRandomFill = 1;
    g->scoreMultiplier = 1;
    g->gameName = "Test";
    return g;
}

// List builders push at the head, as the rules conversion does; call them in reverse order
// of the wanted list, or use the vector forms below which keep the given order.
inline GameAction* action(uint32_t id, uint32_t type, int32_t amount = 0, int32_t direction = 0,
                          uint32_t variableID = 0) {
    auto* a = new GameAction;
    a->actionID = id;
    a->actionType = type;
    a->amount = amount;
    a->direction = direction;
    a->variableID = variableID;
    return a;
}

// Adds an event whose actions run in the order given; it goes to the head of the list.
inline GameEvent* addEvent(GameInfo& g, uint32_t id, uint32_t type,
                           std::vector<GameAction*> actions = {}) {
    auto* e = new GameEvent;
    e->eventID = id;
    e->eventType = type;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        (*it)->next = e->actions;
        e->actions = *it;
    }
    e->next = g.supportedEvents;
    g.supportedEvents = e;
    return e;
}

inline UserEvent* addUserEvent(GameInfo& g, uint32_t id, uint32_t type, int8_t character,
                               uint32_t minimumPieces = 0) {
    auto* u = new UserEvent;
    u->userEventID = id;
    u->userEventType = type;
    u->character = character;
    u->minimumPieces = minimumPieces;
    u->next = g.supportedUserEvents;
    g.supportedUserEvents = u;
    return u;
}

inline void addCriterion(GameInfo& g, uint32_t id, uint32_t type) {
    auto* c = new CompletionCriterion;
    c->completionID = id;
    c->completionType = type;
    c->next = g.completionCriteria;
    g.completionCriteria = c;
}

inline GameVariable* addVariable(GameInfo& g, uint32_t id, uint64_t value = 0) {
    auto* v = new GameVariable;
    v->variableID = id;
    v->value = value;
    v->next = g.variables;
    g.variables = v;
    return v;
}

// The built-in game as the rules conversion gives it: every list reversed from the rule set.
inline std::unique_ptr<GameInfo> makeZorede() {
    auto g = makeGame(8, 8, 4);
    g->gameName = "Zorede";
    addVariable(*g, 1);
    addCriterion(*g, 1, CompletionNoMovesLeft);
    addUserEvent(*g, 1, UserRemoveSelection, ' ');
    addUserEvent(*g, 2, UserSelectColorRegion, 0, 2);
    addEvent(*g, 1, EventGameStarted,
             {action(2, ActionAddToScore, 0), action(1, ActionCollapseInDirection, 0, 2)});
    addEvent(*g, 2, EventSelectionRemoved,
             {action(3, ActionCollapseInDirection, 0, DirectionDown),
              action(7, ActionCollapseEmptyRows, 0, DirectionLeft),
              action(4, ActionCheckForGameCompletion), action(6, ActionAddToScore, 1)});
    GameAction* best = action(11, ActionCheckBestScores);
    best->lowerIsBetter = 1;
    GameAction* message = action(5, ActionShowMessage);
    message->message = "No more moves!  Press the 'esc' key to play again after clicking 'OK'.";
    addEvent(
        *g, 3, EventGameOver,
        {action(10, ActionAddToMultiplier, 9), action(8, ActionGetRemainingPieceCount, 0, 0, 1),
         action(9, ActionAddVariableToScore, 0, 0, 1), message, best});
    return g;
}

// Writes a board given as text into the game (its size must match). Pieces are numbered in
// fill order, so the pieceID of a piece tells where it started.
inline void setBoard(TarnelAppDelegate& game, const std::vector<std::string>& columns) {
    GameInfo& g = *game.gameInfo;
    const size_t height = columns.empty() ? 0 : columns[0].size();
    g.boardSpec.boardWidth = static_cast<uint8_t>(columns.size());
    g.boardSpec.boardHeight = static_cast<uint8_t>(height);
    g.boardSpec.pieces.assign(columns.size() * height, BoardPiece{});
    size_t index = 0;
    for (size_t x = 0; x < columns.size(); ++x) {
        EXPECT_EQ(columns[x].size(), height) << "column " << x;
        for (size_t y = 0; y < height; ++y, ++index) {
            BoardPiece& p = g.boardSpec.pieces[index];
            p.x = static_cast<uint32_t>(x);
            p.y = static_cast<uint32_t>(y);
            const char c = columns[x][y];
            if (c == '.') continue;
            const bool selected = c >= 'a' && c <= 'j';
            p.color = static_cast<uint8_t>((selected ? c - 'a' : c - 'A') + 1);
            p.shape = 1;
            p.selected = selected;
            game.setPieceColor(&p);
            p.pieceID = static_cast<uint32_t>(index + 1);
        }
    }
    game.pieceCounts.changed();  // written behind the controller's back
}

inline std::vector<std::string> boardText(TarnelAppDelegate& game) {
    const GameInfo& g = *game.gameInfo;
    std::vector<std::string> columns;
    for (size_t x = 0; x < g.boardSpec.boardWidth; ++x) {
        std::string column;
        for (size_t y = 0; y < g.boardSpec.boardHeight; ++y) {
            const BoardPiece& p = g.boardSpec.pieces[x * g.boardSpec.boardHeight + y];
            if (p.pieceID == 0)
                column += '.';
            else
                column += static_cast<char>((p.selected ? 'a' : 'A') + p.color - 1);
        }
        columns.push_back(column);
    }
    return columns;
}

inline std::string joined(const std::vector<std::string>& columns) {
    std::string s;
    for (const auto& c : columns) s += (s.empty() ? "" : " ") + c;
    return s;
}

// Every record sits where its coordinates say, and no two pieces share an identifier.
inline ::testing::AssertionResult boardIsConsistent(const GameInfo& g) {
    std::vector<bool> seen(g.boardSpec.pieces.size() + 1);
    for (size_t i = 0; i < g.boardSpec.pieces.size(); ++i) {
        const BoardPiece& p = g.boardSpec.pieces[i];
        const size_t x = i / g.boardSpec.boardHeight, y = i % g.boardSpec.boardHeight;
        if (p.x != x || p.y != y)
            return ::testing::AssertionFailure()
                   << "cell " << x << "," << y << " holds " << p.x << "," << p.y;
        if (p.pieceID == 0) continue;
        if (p.pieceID >= seen.size() || seen[p.pieceID])
            return ::testing::AssertionFailure() << "bad or repeated pieceID " << p.pieceID;
        seen[p.pieceID] = true;
    }
    return ::testing::AssertionSuccess();
}

// A fresh, empty folder for files the game writes; removed with the fixture.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnel-engine-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A controller on the headless toolkit, its game window created, with a game of its own.
struct EngineFixture : ::testing::Test {
    TempFolder folder;
    platform::HeadlessToolkit toolkit{folder.path()};
    TarnelAppDelegate game{toolkit};

    EngineFixture() {
        game.gameWindow = toolkit.createGameWindow(1024, 768);
        game.gameInfo = makeGame(3, 3);
    }
    platform::HeadlessGameWindow& window() { return *toolkit.window(); }
    uint64_t redraws() { return window().view.redrawRequests; }
};

}  // namespace enginetest
