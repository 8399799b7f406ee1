// Undo and redo through the controller, as the Game menu runs them: a step is a removal with
// everything its events did, selections are no steps, a new move drops what could be redone,
// and a board whose game-over event ran keeps its moves.
#include <gtest/gtest.h>

#include <sstream>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

struct UndoCase {
    const char* name;
    // Steps, separated by spaces: "c<x><y>" a click on a cell, polled at once; "s" the space
    // bar, polled, and the event tick after it; "C<x><y>" and "S" the same left waiting in
    // the window's queue; "u" and "r" the Undo and Redo items; "e" escape, polled; "n" and "R"
    // the New Board and Restart This Board items; "k" the board below written over the one
    // in play (a known new board, with no moves).
    const char* steps;
    std::vector<std::string> board;  // before the steps
    const char* after;               // the board after them
    uint64_t score;
    bool undoOn, redoOn;
};

std::ostream& operator<<(std::ostream& o, const UndoCase& c) {
    return o << c.name;
}

class UndoTable : public EngineFixture, public ::testing::WithParamInterface<UndoCase> {
  protected:
    UndoTable() {
        game.gameInfo = makeZorede();
        window().setInputListener([this] { game.inputArrived(); });
    }
    void post(char kind, int x, int y) {
        const float cell = (768.0f - 20.0f) / 3, left = (1024.0f - 3 * cell) / 2;
        if (kind == 'c' || kind == 'C')
            window().postClick(left + (x + 0.5f) * cell, 10.0f + (y + 0.5f) * cell);
        else
            window().postKey(' ');
        if (kind == 'c' || kind == 's') toolkit.tick(0.001);
        if (kind == 's') game.processEvents(nullptr);
    }
    bool enabled(platform::GameCommand command) {
        return toolkit.gameMenuItem(command)->isEnabled();
    }
};

TEST_P(UndoTable, StepsEndWhereTheyShould) {
    const UndoCase& c = GetParam();
    setBoard(game, c.board);
    game.updateGameMenu();
    EXPECT_FALSE(enabled(platform::GameCommand::Undo)) << "nothing to take back yet";
    std::istringstream steps(c.steps);
    testing::internal::CaptureStdout();
    for (std::string step; steps >> step;) {
        if (step == "C22") {
            post('C', 2, 2);  // a lone A: no region to select
            EXPECT_TRUE(enabled(platform::GameCommand::Undo)) << "while the click waits";
            toolkit.tick(0.001);
        } else if (step == "u") {
            ASSERT_TRUE(toolkit.chooseMenuItem("Undo"));
        } else if (step == "r") {
            ASSERT_TRUE(toolkit.chooseMenuItem("Redo"));
        } else if (step == "e") {
            window().postKey(27, platform::kKeyCodeEscape);
            toolkit.tick(0.001);
        } else if (step == "n") {
            ASSERT_TRUE(toolkit.chooseMenuItem("New Board"));
        } else if (step == "R") {
            ASSERT_TRUE(toolkit.chooseMenuItem("Restart This Board"));
        } else if (step == "k") {
            setBoard(game, c.board);
        } else {
            const int x = step.size() > 2 ? step[1] - '0' : 0;
            const int y = step.size() > 2 ? step[2] - '0' : 0;
            post(step[0], x, y);
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(joined(boardText(game)), c.after);
    EXPECT_EQ(game.gameInfo->score, c.score);
    EXPECT_EQ(enabled(platform::GameCommand::Undo), c.undoOn);
    EXPECT_EQ(enabled(platform::GameCommand::Redo), c.redoOn);
    EXPECT_TRUE(boardIsConsistent(*game.gameInfo));
}

const std::vector<std::string> kBoard = {"AAB", "BCB", "CCA"};

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoTable,
    ::testing::Values(
        // The As go, the column falls, one point: all of it taken back, then done again.
        UndoCase{"OneRemoval", "c00 s", kBoard, "B.. BCB CCA", 1, true, false},
        UndoCase{"RemovalUndone", "c00 s u", kBoard, "AAB BCB CCA", 0, false, true},
        UndoCase{"RemovalRedone", "c00 s u r", kBoard, "B.. BCB CCA", 1, true, false},
        UndoCase{"TwoBackTwoForward", "c00 s c20 s u u r r", kBoard, "B.. BB. A..", 2, true, false},
        UndoCase{"TwoBackOneForward", "c00 s c20 s u u r", kBoard, "B.. BCB CCA", 1, true, true},
        // The Cs fall into the gap of the undone move's column; redo is gone.
        UndoCase{"ANewMoveDropsRedo", "c00 s u c20 s", kBoard, "AAB BB. A..", 1, true, false},
        UndoCase{"RedoAfterANewMoveDoesNothing", "c00 s u c20 s r", kBoard, "AAB BB. A..", 1, true,
                 false},
        // Selecting and deselecting change nothing that can be taken back.
        UndoCase{"ASelectionIsNoMove", "c00 u", kBoard, "aaB BCB CCA", 0, false, false},
        UndoCase{"UndoForgetsTheSelectionMadeSince", "c00 s c10 u", kBoard, "AAB BCB CCA", 0, false,
                 true},
        // The second move's click and space bar still wait for the poll when Undo is chosen:
        // they go first, so the move they make is the one taken back.
        UndoCase{"UndoWaitsForInputBeforeIt", "c00 s C20 S u", kBoard, "B.. BCB CCA", 1, true,
                 true},
        // The same for the board's first move: Undo is not greyed while it waits.
        UndoCase{"UndoRightBehindTheFirstMove", "C00 S u", kBoard, "AAB BCB CCA", 0, false, true},
        // A click that makes no move: Undo is greyed again once the poll has seen it.
        UndoCase{"AClickAloneLeavesUndoGreyed", "C22", kBoard, "AAB BCB CCA", 0, false, false},
        // The only move ends the game: 1 point plus 7 pieces left at 10 each, kept.
        UndoCase{"GameOverKeepsTheMoves",
                 "c00 s u",
                 {"AAC", "BDE", "FGH"},
                 "C.. BDE FGH",
                 71,
                 false,
                 false},
        // A board thrown away comes back with its moves: Undo then takes them back one by one.
        UndoCase{"EscapeThenUndoBringsTheBoardBack", "c00 s c20 s e u", kBoard, "B.. BB. A..", 2,
                 true, false},
        UndoCase{"ThenUndoTakesBackItsLastMove", "c00 s c20 s e u u", kBoard, "B.. BCB CCA", 1,
                 true, true},
        UndoCase{"NewBoardItemThenUndo", "c00 s n u", kBoard, "B.. BCB CCA", 1, true, false},
        // Restart This Board is the same board from its start, asked for: it keeps nothing.
        UndoCase{"RestartIsNotTakenBack", "c00 s R k u", kBoard, "AAB BCB CCA", 0, false, false},
        // Its undone moves can still be done again.
        UndoCase{"ItsRedoStepsComeBackToo", "c00 s c20 s u e u r", kBoard, "B.. BB. A..", 2, true,
                 false},
        // Skipping through fresh boards loses nothing; a board with no moves is not kept.
        UndoCase{"EscapeTwiceThenUndo", "c00 s e e u", kBoard, "B.. BCB CCA", 1, true, false},
        UndoCase{"ABoardWithoutMovesIsNotKept", "e k u", kBoard, "AAB BCB CCA", 0, false, false},
        // The new board's first move: the old one stays thrown away.
        UndoCase{"AMoveOnTheNewBoardDropsIt", "c00 s e k c00 s u u", kBoard, "AAB BCB CCA", 0,
                 false, true},
        // A finished game's board is never brought back (its score may have been ranked).
        UndoCase{"AFinishedBoardIsNotBroughtBack",
                 "c00 s e k u",
                 {"AAC", "BDE", "FGH"},
                 "AAC BDE FGH",
                 0,
                 false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFixture, UndoBringsBackTheMultiplierAndTheVariablesTheMoveChanged) {
    // A removal that raises the multiplier, counts the pieces left and scores by both.
    GameInfo& g = *game.gameInfo;
    addUserEvent(g, 1, UserRemoveSelection, ' ');
    addUserEvent(g, 2, UserSelectColorRegion, 0, 2);
    GameVariable* left = addVariable(g, 7, 99);
    addEvent(g, 2, EventSelectionRemoved,
             {action(1, ActionCollapseInDirection, 0, DirectionDown),
              action(2, ActionAddToMultiplier, 2), action(3, ActionGetRemainingPieceCount, 0, 0, 7),
              action(4, ActionAddVariableToScore, 0, 0, 7)});
    setBoard(game, {"AAB", "BCB", "CCA"});
    window().setInputListener([this] { game.inputArrived(); });

    testing::internal::CaptureStdout();
    window().postClick(138.0f + 0.5f * 249.33f, 10.0f + 0.5f * 249.33f);
    window().postKey(' ');
    toolkit.tick(0.001);
    game.processEvents(nullptr);
    EXPECT_EQ(g.scoreMultiplier, 3u);
    EXPECT_EQ(left->value, 7u);
    EXPECT_EQ(g.score, 21u);
    ASSERT_TRUE(toolkit.chooseMenuItem("Undo"));
    EXPECT_EQ(g.scoreMultiplier, 1u);
    EXPECT_EQ(left->value, 99u);
    EXPECT_EQ(g.score, 0u);
    EXPECT_EQ(joined(boardText(game)), "AAB BCB CCA");
    ASSERT_TRUE(toolkit.chooseMenuItem("Redo"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g.scoreMultiplier, 3u);
    EXPECT_EQ(left->value, 7u);
    EXPECT_EQ(g.score, 21u);
    EXPECT_EQ(joined(boardText(game)), "B.. BCB CCA");
}

// Brought back, the board is the one thrown away in everything a move may change, and in its
// number; the status line says that Undo can until the new board's first move.
TEST_F(EngineFixture, UndoAfterANewBoardBringsBackItsNumberMultiplierAndVariables) {
    GameInfo& g = *game.gameInfo;
    addUserEvent(g, 1, UserRemoveSelection, ' ');
    addUserEvent(g, 2, UserSelectColorRegion, 0, 2);
    GameVariable* left = addVariable(g, 7, 99);
    addEvent(g, 2, EventSelectionRemoved,
             {action(1, ActionCollapseInDirection, 0, DirectionDown),
              action(2, ActionAddToMultiplier, 2), action(3, ActionGetRemainingPieceCount, 0, 0, 7),
              action(4, ActionAddVariableToScore, 0, 0, 7)});
    g.gameName = "Zorede";
    setBoard(game, {"AAB", "BCB", "CCA"});
    game.boardNumbers.dealt(4711);
    window().setInputListener([this] { game.inputArrived(); });

    testing::internal::CaptureStdout();
    window().postClick(138.0f + 0.5f * 249.33f, 10.0f + 0.5f * 249.33f);
    window().postKey(' ');
    toolkit.tick(0.001);
    game.processEvents(nullptr);
    const std::string played = joined(boardText(game));
    const std::string line = toolkit.statusText();
    window().postKey(27, platform::kKeyCodeEscape);
    toolkit.tick(0.001);
    EXPECT_NE(game.boardNumbers.shown(), 4711u);
    EXPECT_EQ(g.score, 0u);
    EXPECT_EQ(g.scoreMultiplier, 1u);
    const std::string note = " \u00b7 New board (Undo brings back board 4711)";
    ASSERT_GT(toolkit.statusText().size(), note.size());
    EXPECT_EQ(toolkit.statusText().substr(toolkit.statusText().size() - note.size()), note);

    ASSERT_TRUE(toolkit.chooseMenuItem("Undo"));
    EXPECT_EQ(game.boardNumbers.shown(), 4711u);
    EXPECT_EQ(joined(boardText(game)), played);
    EXPECT_EQ(g.scoreMultiplier, 3u);
    EXPECT_EQ(left->value, 7u);
    EXPECT_EQ(g.score, 21u);
    EXPECT_EQ(toolkit.statusText(), line) << "no note once it is back";
    EXPECT_TRUE(boardIsConsistent(g));
    // And its own move is taken back as before.
    ASSERT_TRUE(toolkit.chooseMenuItem("Undo"));
    EXPECT_EQ(joined(boardText(game)), "AAB BCB CCA");
    EXPECT_EQ(left->value, 99u);
    EXPECT_EQ(g.score, 0u);
    testing::internal::GetCapturedStdout();
}

}  // namespace

namespace {

// On the largest board a step keeps the cells the move changed, not the board: a removal at
// the foot of one column moves that column's pieces and nothing else.
TEST_F(EngineFixture, AStepOnTheLargestBoardKeepsOnlyWhatTheMoveChanged) {
    game.gameInfo = makeZorede();
    std::vector<std::string> columns(255, std::string(255, 'A'));
    for (size_t x = 0; x < 255; ++x)
        for (size_t y = 0; y < 255; ++y) columns[x][y] = (x + y) % 2 ? 'B' : 'C';
    columns[0][0] = columns[0][1] = 'D';   // the region of two the moves take
    columns[254] = std::string(255, 'E');  // a move left, so that the game goes on
    setBoard(game, columns);
    const std::vector<std::string> dealt = boardText(game);
    UserEvent* select = game.isUserEventSupported(UserSelectColorRegion);
    UserEvent* remove = game.isUserEventSupported(UserRemoveSelection);
    testing::internal::CaptureStdout();
    for (int move = 0; move < 3; ++move) {
        game.upPiece = game.getBoardPieceAtX(0, 0);
        game.processUserEvent(select);
        game.processUserEvent(remove);
        game.processEvents(nullptr);
        // The next region of two: the foot of column 0 again.
        BoardPiece* a = game.getBoardPieceAtX(0, 0);
        BoardPiece* b = game.getBoardPieceAtX(0, 1);
        a->color = b->color = 4;
        game.setPieceColor(a);
        game.setPieceColor(b);
    }
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(game.history.undoSteps(), 3u);
    ASSERT_TRUE(game.canUndo());
    game.undoMove();  // closes the last move into its step
    // Each step holds one column (every cell of it moved down by two), whatever the board's
    // size: three columns' worth, where whole boards would be 195,075 cells.
    EXPECT_LE(game.history.cellsKept(), 3 * 255u);
    EXPECT_GE(game.history.cellsKept(), 3 * 2u) << "the removed pieces at least";
    game.undoMove();
    game.undoMove();
    EXPECT_FALSE(game.canUndo());
    EXPECT_TRUE(boardText(game) == dealt) << "every move taken back";
    EXPECT_EQ(game.gameInfo->score, 0u);
}

}  // namespace
