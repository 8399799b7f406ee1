// Closing the board after a removal. Boards are written one string per column, bottom row
// first: "A..B" is a column with A at the bottom, two empty cells, and B at the top.
#include <gtest/gtest.h>

#include <random>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

// The random test casts round % 3 to this type, so the values must stay 0 to 2 without gaps.
enum class Op { Gravity, EmptyLines, FullRows };

const char* opName(Op op) {
    return op == Op::Gravity ? "gravity" : op == Op::EmptyLines ? "empty lines" : "full rows";
}

// The direction is passed on unchanged, even one the operation doesn't support, so tests can check
// that such a call leaves the board alone.
void run(TarnelAppDelegate& game, Op op, int32_t direction) {
    switch (op) {
        case Op::Gravity:
            game.performActionCollapseInDirection(direction);
            break;
        case Op::EmptyLines:
            game.performActionCollapseEmptyRows(direction);
            break;
        case Op::FullRows:
            game.performActionCollapseFullRows(direction);
            break;
    }
}

struct CollapseTest : EngineFixture {};

TEST_F(CollapseTest, Boards) {
    struct Case {
        const char* what;
        Op op;
        int32_t direction;
        // A lower-case letter is a selected piece, so the text also shows whether a selection
        // travelled with its piece.
        std::vector<std::string> before, after;
    };
    const int32_t down = DirectionDown, left = DirectionLeft;
    const Case cases[] = {
        {"a gap of two closes", Op::Gravity, down, {"A..B"}, {"AB.."}},
        {"columns fall each on its own",
         Op::Gravity,
         down,
         {".A.B", "C...", "DE.F"},
         {"AB..", "C...", "DEF."}},
        {"a selected piece stays selected where it falls", Op::Gravity, down, {".a.B"}, {"aB.."}},
        {"a full board stays", Op::Gravity, down, {"AB", "CD"}, {"AB", "CD"}},
        {"only down falls", Op::Gravity, left, {".A", ".B"}, {".A", ".B"}},
        {"leftmost empty column closes",
         Op::EmptyLines,
         left,
         {"..", "AB", "C."},
         {"AB", "C.", ".."}},
        {"two leftmost empty columns close",
         Op::EmptyLines,
         left,
         {"..", "..", "AB"},
         {"AB", "..", ".."}},
        {"empty columns between close, holes move along",
         Op::EmptyLines,
         left,
         {"A.B", "...", ".c.", "...", "D.."},
         {"A.B", ".c.", "D..", "...", "..."}},
        {"a full board stays", Op::EmptyLines, left, {"AB", "CD"}, {"AB", "CD"}},
        {"empty rows close downwards", Op::EmptyLines, down, {"A.B.", "..C."}, {"AB..", ".C.."}},
        {"a board with no empty row stays", Op::EmptyLines, down, {"A.B", ".C."}, {"A.B", ".C."}},
        {"full rows go, the rest moves down in order",
         Op::FullRows,
         down,
         {"ABCD", "E.FG", "HIJA"},
         {"B...", "....", "I..."}},
        {"rows between full ones keep their order",
         Op::FullRows,
         down,
         {"ABCD", "E.G."},
         {"BD..", "...."}},
        {"every row full empties the board", Op::FullRows, down, {"AB", "CD"}, {"..", ".."}},
        {"no full row stays", Op::FullRows, down, {"A.", ".B"}, {"A.", ".B"}},
        {"full rows only go down", Op::FullRows, left, {"AB", "CD"}, {"AB", "CD"}},
        {"one column, one row", Op::FullRows, down, {"A"}, {"."}},
    };
    for (const Case& c : cases) {
        setBoard(game, c.before);
        run(game, c.op, c.direction);
        EXPECT_EQ(joined(boardText(game)), joined(c.after))
            << opName(c.op) << ", " << c.what << ": from " << joined(c.before);
        EXPECT_TRUE(boardIsConsistent(*game.gameInfo)) << c.what;
    }
}

TEST_F(CollapseTest, EmptyBoardsAndOtherDirectionsChangeNothing) {
    for (Op op : {Op::Gravity, Op::EmptyLines, Op::FullRows}) {
        for (int32_t direction :
             {int32_t{DirectionDown}, int32_t{DirectionLeft}, 0, 1, 4, -1, -3}) {
            setBoard(game, {"...", "...", "..."});
            run(game, op, direction);
            EXPECT_EQ(joined(boardText(game)), "... ... ...") << opName(op);
            EXPECT_TRUE(boardIsConsistent(*game.gameInfo));
            // Down and left may rearrange the next board, so only the remaining directions must
            // leave it as it was. That board would betray a direction taken by mistake: gravity
            // would close the gap in "A.B", and its top row B, C, D is full.
            if (direction == DirectionDown || direction == DirectionLeft) continue;
            setBoard(game, {"A.B", "..C", "DDD"});
            run(game, op, direction);
            EXPECT_EQ(joined(boardText(game)), "A.B ..C DDD") << opName(op) << direction;
        }
    }
    // A game whose board has no cells.
    for (auto [w, h] : {std::pair{0, 3}, std::pair{3, 0}}) {
        // There is no piece to compare here. The calls just have to return when width or height is
        // zero.
        game.gameInfo = makeGame(w, h);
        game.setupGame();
        for (Op op : {Op::Gravity, Op::EmptyLines, Op::FullRows}) {
            run(game, op, DirectionDown);
            run(game, op, DirectionLeft);
        }
    }
}

// The step-by-step rules the collapses follow, cell by cell and pass by pass, as a reference
// for the one-pass versions.
struct Reference {
    int w, h;
    std::vector<BoardPiece> cells;
    // Uses the same column-by-column layout as the game's own pieces, so both vectors can be
    // compared index by index.
    BoardPiece& at(int x, int y) { return cells[x * h + y]; }
    // Copies each cell above r one step down and corrects its y. The top cell keeps its old
    // contents, so the caller must empty it or the piece would exist twice: "A.B" shifted at 1
    // becomes "ABB" until then. The result tells whether an occupied cell moved, which is what
    // lets the callers' loops end.
    bool shiftDown(int x, int r) {
        bool moved = false;
        for (int k = r; k <= h - 2; ++k) {
            moved |= at(x, k + 1).pieceID != 0;
            at(x, k) = at(x, k + 1);
            at(x, k).y -= 1;
        }
        return moved;
    }
    // The same shift for whole columns, correcting x. The last column is left as a duplicate for
    // the caller to empty.
    bool shiftLeft(int c) {
        bool moved = false;
        for (int k = c; k <= w - 2; ++k) {
            for (int y = 0; y < h; ++y) {
                moved |= at(k + 1, y).pieceID != 0;
                at(k, y) = at(k + 1, y);
                at(k, y).x -= 1;
            }
        }
        return moved;
    }
    int occupiedInRow(int r) {
        int n = 0;
        for (int x = 0; x < w; ++x) n += at(x, r).pieceID != 0;
        return n;
    }
    void clearTopRow() {
        // Only the ID marks a cell as empty. Colour and selection of the old piece stay in the
        // record.
        for (int x = 0; x < w; ++x) at(x, h - 1).y = h - 1, at(x, h - 1).pieceID = 0;
    }
    // One step closes a gap by one cell, so passes repeat until no piece moves. "A..B" becomes
    // "A.B." in the first pass and "AB.." in the second, and the third finds nothing to move.
    void gravity() {
        bool moved;
        do {
            moved = false;
            for (int x = 0; x < w; ++x) {
                for (int y = 0; y <= h - 2; ++y) {
                    if (at(x, y).pieceID != 0) continue;
                    moved |= shiftDown(x, y);
                    at(x, h - 1).pieceID = 0;
                }
            }
        } while (moved);
    }
    void fullRows() {
        // After a removal r stays put, because the row that came down may be full too. With "AB",
        // "CD" row 0 is removed twice. This ends because a cleared row counts 0 pieces, which
        // differs from w as long as w is at least 1.
        for (int r = 0; r < h;) {
            if (occupiedInRow(r) == w) {
                for (int x = 0; x < w; ++x) shiftDown(x, r);
                clearTopRow();
            } else {
                ++r;
            }
        }
    }
    void emptyRows() {
        for (int r = 0; r < h;) {
            if (occupiedInRow(r) == 0) {
                bool moved = false;
                for (int x = 0; x < w; ++x) moved |= shiftDown(x, r);
                clearTopRow();
                // If nothing occupied came down, all rows above are empty as well, and staying on
                // r would loop for ever.
                if (!moved) ++r;
            } else {
                ++r;
            }
        }
    }
    void emptyColumns() {
        // The last column is left out because no column to its right could fill it.
        for (int c = 0; c < w - 1;) {
            bool empty = true;
            for (int y = 0; y < h; ++y) empty &= at(c, y).pieceID == 0;
            if (empty) {
                const bool moved = shiftLeft(c);
                for (int y = 0; y < h; ++y) at(w - 1, y).x = w - 1, at(w - 1, y).pieceID = 0;
                // Stays on c while pieces arrive, since the column moved in may be empty too, as
                // with two empty columns side by side.
                if (!moved) ++c;
            } else {
                ++c;
            }
        }
    }
};

TEST_F(CollapseTest, SameOutcomeAsTheStepByStepRulesOnRandomBoards) {
    // The fixed seed makes a failing round repeat when the same build runs again.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        const int w = 1 + rng() % 7, h = 1 + rng() % 7;
        // The fill share varies by board, so sparse boards supply empty lines and dense ones full
        // rows.
        const double fill = std::uniform_real_distribution<double>(0.2, 1.0)(rng);
        std::vector<std::string> columns(w);
        for (auto& column : columns) {
            for (int y = 0; y < h; ++y) {
                const bool occupied = std::uniform_real_distribution<double>()(rng) < fill;
                const char c = static_cast<char>((rng() % 3 == 0 ? 'a' : 'A') + rng() % 4);
                column += occupied ? c : '.';
            }
        }
        const Op op = static_cast<Op>(round % 3);
        // Empty lines fall on rounds 1, 4, 7 and so on, alternately odd and even, so half of them
        // close to the left and half downwards. The other two operations act only downwards.
        const int32_t direction = op == Op::EmptyLines && round % 2 ? DirectionLeft : DirectionDown;

        setBoard(game, columns);
        // Copies the pieces before the collapse runs, so both versions start from the same board.
        Reference ref{w, h, game.gameInfo->boardSpec.pieces};
        run(game, op, direction);
        if (op == Op::Gravity) ref.gravity();
        if (op == Op::FullRows) ref.fullRows();
        if (op == Op::EmptyLines) direction == DirectionDown ? ref.emptyRows() : ref.emptyColumns();

        const auto& got = game.gameInfo->boardSpec.pieces;
        for (size_t i = 0; i < got.size(); ++i) {
            const BoardPiece &a = got[i], &b = ref.cells[i];
            // Position and ID must match in every cell. Colour and selection count only where a
            // piece is, because emptied cells may keep different leftovers.
            const bool same =
                a.pieceID == b.pieceID && a.x == b.x && a.y == b.y &&
                (a.pieceID == 0 || (a.color == b.color && a.selected == b.selected &&
                                    a.red == b.red && a.blue == b.blue && a.green == b.green));
            ASSERT_TRUE(same) << opName(op) << " dir " << direction << " on " << joined(columns)
                              << " cell " << i << ": got " << joined(boardText(game));
        }
    }
}

TEST_F(CollapseTest, NoMismatchReportedAfterwards) {
    setBoard(game, {"A..B.C", "......", "D.E...", "abcdef"});
    // Capturing starts before the collapses, so a message printed by them counts as well as one
    // from the lookups. Column 1 is empty, so no row is full at first. Gravity then packs the
    // columns, and the empty column closes to the left. The last call finds no empty row, because
    // "abcdef" fills its column to the top.
    testing::internal::CaptureStdout();
    game.performActionCollapseFullRows(DirectionDown);
    game.performActionCollapseInDirection(DirectionDown);
    game.performActionCollapseEmptyRows(DirectionLeft);
    game.performActionCollapseEmptyRows(DirectionDown);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 6; ++y) game.getBoardPieceAtX(x, y);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(joined(boardText(game)), "ABC... DE.... abcdef ......");
}

}  // namespace
