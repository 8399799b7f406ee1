// The board frame: layout, frame, pieces by shape, selection, score and name, read back from a
// real OpenGL context.
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "PresentationTestWindow.h"
#include "board/Board.h"
#include "presentation/PieceShapes.h"

using testsupport::DrawingRig;
using testsupport::RGB;

namespace {

constexpr RGB kBackground{0, 0, 200};

bool near(RGB a, RGB b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A lit flat piece facing the viewer keeps the hue of its colour: red well above the rest.
bool isReddish(RGB p) {
    return p.r > 120 && p.g < 40 && p.b < 40;
}

std::string str(RGB p) {
    char text[32];
    snprintf(text, sizeof text, "(%d,%d,%d)", p.r, p.g, p.b);
    return text;
}

class BoardDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rig.gl.ok());
        rig.controller.bgTexture = testsupport::makeSolidTexture(0, 0, 200);
    }
    void TearDown() override { rig.controller.clearPieceSprites(0); }

    // A full board of red pieces of one shape.
    void makeBoard(int width, int height, uint8_t shape, bool square = true,
                   bool launcher = false) {
        auto game = std::make_unique<GameInfo>();
        game->boardSpec.boardWidth = static_cast<uint8_t>(width);
        game->boardSpec.boardHeight = static_cast<uint8_t>(height);
        game->boardSpec.hasLauncher = launcher;
        game->pieceSpec.squareShapes = square;
        game->gameName = "Zorede";
        game->boardSpec.pieces.resize(static_cast<size_t>(width) * height);
        uint32_t id = 1;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                BoardPiece& p = game->boardSpec.pieces[x * height + y];
                p.red = 1, p.green = 0, p.blue = 0;
                p.color = 1, p.shape = shape;
                p.x = x, p.y = y, p.pieceID = id++;
            }
        }
        rig.controller.gameInfo = std::move(game);
    }
    BoardPiece& piece(int x, int y) {
        auto& cells = rig.controller.gameInfo->boardSpec;
        return cells.pieces[x * cells.boardHeight + y];
    }
    RGB px(float x, float y) { return rig.gl.pixel(static_cast<int>(x), static_cast<int>(y)); }
    bool anyNear(float x, float y, RGB colour, int radius = 1, int tolerance = 6) {
        for (int dx = -radius; dx <= radius; ++dx)
            for (int dy = -radius; dy <= radius; ++dy)
                if (near(px(x + dx, y + dy), colour, tolerance)) return true;
        return false;
    }
    bool anyReddishNear(float x, float y, int radius = 1) {
        for (int dx = -radius; dx <= radius; ++dx)
            for (int dy = -radius; dy <= radius; ++dy)
                if (isReddish(px(x + dx, y + dy))) return true;
        return false;
    }
    // The frame's colour (0.5, 0.25, 0) on every side of the rectangle (x0, y0)-(x1, y1), and the
    // background just outside it.
    void expectFrame(float x0, float y0, float x1, float y1) {
        const RGB frame{128, 64, 0};
        const float midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        EXPECT_TRUE(anyNear(x0, midY, frame, 1, 2)) << "left side at x " << x0;
        EXPECT_TRUE(anyNear(x1, midY, frame, 1, 2)) << "right side at x " << x1;
        EXPECT_TRUE(anyNear(midX, y0, frame, 1, 2)) << "bottom side at y " << y0;
        EXPECT_TRUE(anyNear(midX, y1, frame, 1, 2)) << "top side at y " << y1;
        EXPECT_TRUE(near(px(x0 - 4, midY), kBackground)) << str(px(x0 - 4, midY));
        EXPECT_TRUE(near(px(x1 + 4, midY), kBackground)) << str(px(x1 + 4, midY));
        EXPECT_TRUE(near(px(midX, y0 - 4), kBackground)) << str(px(midX, y0 - 4));
    }

    DrawingRig rig;
};

TEST_F(BoardDrawing, SquareBoardWithoutLauncher) {
    makeBoard(8, 8, 9);
    piece(2, 3).pieceID = 0;  // an empty cell
    piece(5, 5).selected = 1;
    rig.controller.drawBoard();
    rig.screenshot("board-8x8-crosses");

    expectFrame(132, 7, 892, 764);
    // Cells 93.5 apart from (138, 10), pieces 90.5 across.
    const auto centre = [](int i, float origin) { return origin + i * 93.5f + 90.5f / 2; };
    EXPECT_TRUE(isReddish(px(centre(0, 138), centre(0, 10)))) << str(px(183, 55));
    EXPECT_TRUE(isReddish(px(centre(7, 138), centre(7, 10))));
    EXPECT_TRUE(near(px(centre(2, 138), centre(3, 10)), kBackground))
        << "an empty cell shows the background";
    // The gap between pieces shows the background too.
    EXPECT_TRUE(near(px(138 + 93.5f - 1.5f, centre(1, 10)), kBackground));

    // The selection frame runs one unit outside the selected piece, in its dark red, lit.
    const float sx = 138 + 5 * 93.5f, sy = 10 + 5 * 93.5f;
    const RGB left = px(sx - 1.5f, sy + 45), bottom = px(sx + 45, sy - 1.5f);
    EXPECT_TRUE(left.r > 60 && left.r < 130 && left.g < 40 && left.b < 40) << str(left);
    EXPECT_TRUE(bottom.r > 60 && bottom.r < 130 && bottom.g < 40) << str(bottom);
    // An unselected piece has none: its left neighbourhood is background.
    EXPECT_TRUE(near(px(138 + 4 * 93.5f - 1.5f, sy + 45), kBackground));
    EXPECT_EQ(rig.window.view.frames, 1u);
}

TEST_F(BoardDrawing, LauncherWidensTheMargin) {
    makeBoard(8, 8, 9, true, true);
    rig.controller.drawBoard();
    expectFrame(172, 47, 852, 724);
    // Pieces 83.5 apart from (178, 50): the top row's centre, and the margin below the board.
    EXPECT_TRUE(isReddish(px(178 + 40, 50 + 7 * 83.5f + 40)));
    EXPECT_TRUE(near(px(500, 30), kBackground));
}

TEST_F(BoardDrawing, TallBoardIsLaidIntoASquare) {
    makeBoard(10, 20, 9);
    rig.controller.drawBoard();
    rig.screenshot("board-10x20");
    expectFrame(319, 7, 705, 764);
    // Cells 37.4, pieces 34.4, left edge 325: the corners of the board hold pieces.
    EXPECT_TRUE(isReddish(px(325 + 17, 10 + 17)));
    EXPECT_TRUE(isReddish(px(325 + 9 * 37.4f + 17, 10 + 19 * 37.4f + 17)));
    EXPECT_TRUE(near(px(325 + 10 * 37.4f + 10, 400), kBackground));
}

TEST_F(BoardDrawing, NonSquarePiecesFillTheirCells) {
    makeBoard(5, 10, 9, false);
    rig.controller.drawBoard();
    // Cells 149.6 x 74.8 from (138, 10); frame around the 748-unit square.
    expectFrame(132, 7, 892, 764);
    EXPECT_TRUE(isReddish(px(138 + 4 * 149.6f + 73, 10 + 9 * 74.8f + 36)));
}

// Each flat shape on a one-cell board (piece 745 x 745 at (138, 10)): points given as fractions
// of the piece that must show the piece's colour, and points that must show the background.
struct ShapeCase {
    uint8_t shape;
    const char* name;
    std::vector<std::pair<float, float>> coloured, empty;
};

class FlatShapes : public BoardDrawing, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FlatShapes, FillOrOutlineWhereTheShapeIs) {
    const ShapeCase& c = GetParam();
    makeBoard(1, 1, c.shape);
    rig.controller.drawBoard();
    rig.screenshot(std::string("shape-") + std::to_string(c.shape) + "-" + c.name);
    const float X = 138, Y = 10, w = 745, h = 745;
    for (auto [fx, fy] : c.coloured)
        EXPECT_TRUE(anyReddishNear(X + fx * w, Y + fy * h))
            << c.name << ": expected the piece at (" << fx << ", " << fy << ") "
            << str(px(X + fx * w, Y + fy * h));
    for (auto [fx, fy] : c.empty)
        EXPECT_TRUE(near(px(X + fx * w, Y + fy * h), kBackground))
            << c.name << ": expected background at (" << fx << ", " << fy << ") "
            << str(px(X + fx * w, Y + fy * h));
}

const float third = 1.0f / 3, twoThirds = 2.0f / 3;

INSTANTIATE_TEST_SUITE_P(
    Shapes, FlatShapes,
    ::testing::Values(
        ShapeCase{2, "triangle", {{0.5f, 0.5f}, {0.1f, 0.02f}, {0.5f, 0.95f}}, {{0.1f, 0.9f}}},
        ShapeCase{3,
                  "square-outline",
                  {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}},
                  {{0.5f, 0.5f}, {0.02f, 0.98f}}},
        ShapeCase{4,
                  "triangle-outline",
                  {{0.5f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}},
                  {{0.5f, 0.5f}, {0.1f, 0.9f}}},
        ShapeCase{5, "hexagon", {{0.5f, 0.5f}, {0.05f, 0.5f}, {0.5f, 0.9f}}, {{0.05f, 0.95f}}},
        ShapeCase{6,
                  "hexagon-outline",
                  {{0, 0.5f}, {1, 0.5f}, {0.25f, 5.0f / 6}},
                  {{0.5f, 0.5f}, {0.05f, 0.95f}}},
        ShapeCase{7, "octagon", {{0.5f, 0.5f}, {0.5f, 0.05f}, {0.05f, 0.5f}}, {{0.05f, 0.05f}}},
        ShapeCase{8,
                  "octagon-outline",
                  {{0, 0.5f}, {0.5f, 1}, {0.5f, 0}, {1, 0.5f}},
                  {{0.5f, 0.5f}, {0.05f, 0.05f}}},
        ShapeCase{9,
                  "cross",
                  {{0.5f, 0.5f}, {0.05f, 0.5f}, {0.5f, 0.1f}, {0.5f, 0.9f}},
                  {{0.1f, 0.1f}, {0.9f, 0.9f}}},
        ShapeCase{10,
                  "cross-outline",
                  {{0.1f, third}, {0.9f, twoThirds}, {third, 0.1f}, {twoThirds, 0.9f}},
                  {{0.5f, 0.5f}, {0.1f, 0.1f}, {0.5f, 0.1f}}},
        ShapeCase{11, "no-shape", {}, {{0.5f, 0.5f}, {0.5f, 0}, {0, 0.5f}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

TEST_F(BoardDrawing, UnknownShapeShowsOnlyItsSelectionFrame) {
    makeBoard(1, 1, 11);
    piece(0, 0).selected = 1;
    rig.controller.drawBoard();
    const RGB frame = px(138 - 1.5f, 300);
    EXPECT_TRUE(frame.r > 60 && frame.r < 130 && frame.g < 40) << str(frame);
    EXPECT_TRUE(near(px(500, 300), kBackground));
}

TEST_F(BoardDrawing, NoBackgroundClearsToBlack) {
    makeBoard(8, 8, 9);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rig.controller.bgTexture = 0;
    piece(0, 0).pieceID = 0;
    rig.controller.drawBoard();
    EXPECT_TRUE(near(px(183, 55), RGB{0, 0, 0}, 0));
    EXPECT_TRUE(near(px(50, 400), RGB{0, 0, 0}, 0));
}

// The score and the name: the purple pixels of the top band are exactly those of the expected
// texts drawn straight with GLUT at the raster positions they belong at.
struct TextCase {
    int64_t score;
    const char* text;
    std::string name;
    bool launcher;
};

class TextOnBoard : public BoardDrawing, public ::testing::WithParamInterface<TextCase> {
  protected:
    static std::vector<int> purplePixels(const std::vector<uint8_t>& rgb, int y0, int y1) {
        std::vector<int> out;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 1024; ++x) {
                const uint8_t* p = &rgb[(y * 1024 + x) * 3];
                if (p[0] > 118 && p[0] < 138 && p[1] < 10 && p[2] > 118 && p[2] < 138)
                    out.push_back(y * 1024 + x);
            }
        return out;
    }
};

TEST_P(TextOnBoard, ScoreAndNameDrawnWholeWhereTheyBelong) {
    const TextCase& c = GetParam();
    makeBoard(8, 8, 9, true, c.launcher);
    for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces) p.pieceID = 0;
    rig.controller.gameInfo->score = static_cast<uint64_t>(c.score);
    rig.controller.gameInfo->gameName = c.name;
    rig.controller.bgTexture = testsupport::makeSolidTexture(0, 0, 0);
    rig.controller.drawBoard();
    const int baseline = c.launcher ? 709 : 749;
    const std::vector<int> drawn = purplePixels(rig.gl.readAll(), baseline - 9, baseline + 19);

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(0.5f, 0, 0.5f, 1);
    glRasterPos2f(c.launcher ? 856 : 896, baseline);
    for (const char* t = c.text; *t; ++t) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, *t);
    glRasterPos2f(2, baseline);
    for (char ch : c.name) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, ch);
    glEnable(GL_DEPTH_TEST);
    const std::vector<int> expected = purplePixels(rig.gl.readAll(), baseline - 9, baseline + 19);

    ASSERT_GT(expected.size(), 50u);
    EXPECT_EQ(drawn, expected) << c.text << " / " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextOnBoard,
                         ::testing::Values(TextCase{7, "0007", "Zorede", false},
                                           TextCase{12345, "12345", "DeVoreva", false},
                                           TextCase{-5, "-005", "Zorede", false},
                                           TextCase{0, "0000", "Zorede", true},
                                           // Longer than any fixed buffer would take: drawn whole.
                                           TextCase{123456789012, "123456789012", "Zorede", false},
                                           TextCase{42, "0042", std::string(70, 'W'), false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Pieces of shape 1: the game's 3D model, shared by every piece, tinted, placed and restored.
class ModelPieces : public BoardDrawing {
  protected:
    // Colours by column, so that neighbours differ.
    void tint() {
        auto& cells = rig.controller.gameInfo->boardSpec;
        for (BoardPiece& p : cells.pieces) {
            p.red = p.x % 3 == 0, p.green = p.x % 3 == 1, p.blue = p.x % 3 == 2;
        }
    }
    std::vector<uint8_t> cell(float X, float Y, float size) {
        std::vector<uint8_t> all = rig.gl.readAll(), out;
        for (int y = static_cast<int>(Y); y < static_cast<int>(Y + size); ++y)
            out.insert(out.end(), all.begin() + (y * 1024 + static_cast<int>(X)) * 3,
                       all.begin() + (y * 1024 + static_cast<int>(X + size)) * 3);
        return out;
    }
    static float modelWidth(const Sprite* s, const Vector3* v) {
        float lo = 1e9f, hi = -1e9f;
        for (uint32_t i = 0; i < s->vertexCount; ++i)
            lo = std::min(lo, v[i].x), hi = std::max(hi, v[i].x);
        return hi - lo;
    }
};

// Cells too small for the model (its scale would fall to nothing and below, mirroring it over
// its neighbours) hold flat squares of the piece's colour: every cell shows its own colour,
// nothing turns, and no model is read for them.
TEST_F(ModelPieces, CellsTooSmallForTheModelAreFlatSquaresOfTheirColour) {
    for (int rows : {120, 255}) {
        SCOPED_TRACE(rows);
        makeBoard(rows, rows, 1);
        tint();
        piece(5, 5).selected = 1;
        rig.controller.drawBoard();
        rig.screenshot("board-small-cells-" + std::to_string(rows));
        EXPECT_EQ(rig.controller.pieceSprites[1], nullptr) << "no model for flat pieces";
        EXPECT_FALSE(rig.controller.boardFrameIsAnimated()) << "a flat piece does not spin";
        const board::BoardLayout l = board::layoutFor(*rig.controller.gameInfo, 1024, 768);
        int wrong = 0;
        for (int x = 0; x < rows; x += 7) {
            for (int y = 0; y < rows; y += 11) {
                if (x == 5 && y == 5) continue;
                const RGB c = px(x * l.cellWidth + l.leftEdge + l.pieceWidth / 2,
                                 y * l.cellHeight + l.margin + l.pieceHeight / 2);
                const RGB want{static_cast<uint8_t>(x % 3 == 0 ? 255 : 0),
                               static_cast<uint8_t>(x % 3 == 1 ? 255 : 0),
                               static_cast<uint8_t>(x % 3 == 2 ? 255 : 0)};
                if (!near(c, want, 8)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "cells not in their piece's own colour";
        // The selected one: its own colour inside, framed (the frame's colour just outside).
        const float X = 5 * l.cellWidth + l.leftEdge, Y = 5 * l.cellHeight + l.margin;
        EXPECT_TRUE(near(px(X + l.pieceWidth / 2, Y + l.pieceHeight / 2), RGB{0, 0, 255}, 8));
        for (const auto& [fx, fy] : {std::pair{X - 1, Y + l.pieceHeight / 2},
                                     {X + l.pieceWidth + 1, Y + l.pieceHeight / 2},
                                     {X + l.pieceWidth / 2, Y - 1},
                                     {X + l.pieceWidth / 2, Y + l.pieceHeight + 1}})
            EXPECT_TRUE(near(px(fx, fy), RGB{128, 26, 26}, 8)) << "no frame at " << fx << "," << fy;
    }
}

// Flat squares sent as one batch draw the very pixels of each piece drawn alone, and leave the
// state the next piece is drawn with as drawing them alone does: the selected squares are
// framed within the batch, the lit triangles and the empty cells among them break it.
TEST_F(ModelPieces, FlatSquaresInOneBatchDrawWhatEachDrawnAloneDraws) {
    for (int rows : {100, 255}) {
        SCOPED_TRACE(rows);
        makeBoard(rows, rows, 1);
        tint();
        for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces) {
            if ((p.x * 7 + p.y) % 29 == 0) p.shape = 2;
            if ((p.x + p.y * 5) % 31 == 0) p.selected = 1;
            if ((p.x * 3 + p.y) % 37 == 0) p.pieceID = 0;
        }
        rig.controller.drawBoard();  // the fixed state a frame sets
        const board::BoardLayout l = board::layoutFor(*rig.controller.gameInfo, 1024, 768);
        Sprite* model = nullptr;
        const auto draw = [&](bool batched) {
            glClearColor(0, 0, 0.5f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_LIGHTING);
            presentation::FlatSquares flat;
            for (int x = 0; x < rows; ++x) {
                for (int y = 0; y < rows; ++y) {
                    const BoardPiece& p = piece(x, y);
                    if (!p.pieceID) continue;
                    const float X = x * l.cellWidth + l.leftEdge, Y = y * l.cellHeight + l.margin;
                    if (batched && flat.add(p, X, Y, l.pieceWidth, l.pieceHeight)) continue;
                    flat.flush();
                    presentation::drawPieceShape(p, X, Y, l.pieceWidth, l.pieceHeight, model,
                                                 nullptr);
                }
            }
            flat.flush();
            // What follows the pieces finds the state they left.
            GLfloat colour[4];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            glDisable(GL_LIGHTING);
            return std::make_pair(rig.gl.readAll(), std::vector<float>(colour, colour + 4));
        };
        const auto alone = draw(false), batched = draw(true);
        EXPECT_EQ(model, nullptr);
        EXPECT_TRUE(alone.first == batched.first) << "the pixels differ";
        EXPECT_EQ(alone.second, batched.second) << "the current colour differs";
    }
}

TEST_F(ModelPieces, SolidLitTintedModelsInEveryCell) {
    makeBoard(8, 8, 1);
    tint();
    rig.controller.drawBoard();
    rig.screenshot("board-8x8-models");
    Sprite* model = rig.controller.pieceSprites[1];
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->vertexCount, 0u);
    EXPECT_EQ(model->spriteID, 1);
    EXPECT_TRUE(model->colored);
    // Scaled to 4 units narrower than the 90.5-unit piece.
    EXPECT_NEAR(modelWidth(model, model->baseVertices), 86.5f, 0.01f);
    // Restored after every piece: the next one starts from the unmoved model.
    EXPECT_EQ(memcmp(model->vertices, model->baseVertices, model->vertexCount * sizeof(Vector3)),
              0);

    // Each cell's centre shows its own colour, lit (not flat white, not black).
    for (int x = 0; x < 8; ++x) {
        const RGB p = px(138 + x * 93.5f + 45, 10 + 4 * 93.5f + 45);
        const uint8_t own = x % 3 == 0 ? p.r : x % 3 == 1 ? p.g : p.b;
        const int others = p.r + p.g + p.b - own;
        EXPECT_GT(own, 60) << "column " << x << " " << str(p);
        EXPECT_LT(others, own) << "column " << x << " " << str(p);
    }
    // The model stays inside its cell: the gap between cells shows the background.
    EXPECT_TRUE(near(px(138 + 93.5f - 1.5f, 10 + 45), kBackground, 10));

    // The next frame uses the same model, not a new one.
    rig.controller.drawBoard();
    EXPECT_EQ(rig.controller.pieceSprites[1], model);

    testing::internal::CaptureStdout();
    rig.controller.clearPieceSprites(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Deleting sprite 1\n");
}

TEST_F(ModelPieces, ModelStandsInAWidthSquareOnTheBottomEdge) {
    // 5 x 10 cells of 149.6 x 74.8: the model is 142.6 across, centred 73.3 above the bottom
    // edge of its piece, so it reaches well into the (empty) cell above.
    makeBoard(5, 10, 1, false);
    for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces)
        if (p.y > 0) p.pieceID = 0;
    rig.controller.drawBoard();
    rig.screenshot("board-5x10-models");
    EXPECT_NEAR(
        modelWidth(rig.controller.pieceSprites[1], rig.controller.pieceSprites[1]->baseVertices),
        142.6f, 0.01f);
    const float X = 138, Y = 10;
    EXPECT_TRUE(isReddish(px(X + 73.3f, Y + 73.3f))) << str(px(X + 73.3f, Y + 73.3f));
    const RGB above = px(X + 73.3f, Y + 120);
    EXPECT_TRUE(above.r > 60 && above.g < 30 && above.b < 30) << "above its own row " << str(above);
    EXPECT_TRUE(near(px(X + 73.3f, Y + 160), kBackground, 10));
}

TEST_F(ModelPieces, SelectedModelsSpinUnselectedStayStill) {
    makeBoard(8, 8, 1);
    tint();
    piece(2, 2).selected = 1;
    rig.window.mouseX = 300, rig.window.mouseY = 300;
    const float sx = 138 + 2 * 93.5f, sy = 10 + 2 * 93.5f, ux = 138 + 5 * 93.5f;
    rig.controller.drawBoard();
    rig.screenshot("board-8x8-selected");
    const std::vector<uint8_t> selectedA = cell(sx, sy, 90), stillA = cell(ux, sy, 90);
    rig.controller.drawBoard();
    const std::vector<uint8_t> selectedB = cell(sx, sy, 90), stillB = cell(ux, sy, 90);
    EXPECT_NE(selectedA, selectedB) << "3 degrees more about the vertical axis";
    EXPECT_EQ(stillA, stillB);

    // The tilt follows the pointer: same spin phase, pointer elsewhere, another picture.
    rotValue -= 3;
    rig.window.mouseX = 900, rig.window.mouseY = 100;
    rig.controller.drawBoard();
    EXPECT_NE(cell(sx, sy, 90), selectedB);
    // Its selection frame is there as well, lit with the normal the model's last face left:
    // the model ends with its front table, so the frame takes the front light too (ambient
    // alone gives a red of about 57, with the front light about 96).
    const RGB frame = px(sx - 1.5f, sy + 45);
    EXPECT_TRUE(frame.r > 80 && frame.r < 130 && frame.g < 30 && frame.b < 30) << str(frame);
}

// Models that cannot serve as pieces: missing, or with no width to scale by.
TEST_F(ModelPieces, MissingModelShowsOnlyTheSelectionFrame) {
    rig.toolkit.resources["Zorede.dxf"] = "/nonexistent/Zorede.dxf";
    makeBoard(8, 8, 1);
    piece(3, 3).selected = 1;
    rig.controller.drawBoard();
    rig.controller.drawBoard();
    EXPECT_TRUE(near(px(138 + 3 * 93.5f + 45, 10 + 3 * 93.5f + 45), kBackground));
    const RGB frame = px(138 + 3 * 93.5f - 1.5f, 10 + 3 * 93.5f + 45);
    EXPECT_TRUE(frame.r > 60 && frame.r < 130 && frame.g < 40) << str(frame);
}

TEST_F(ModelPieces, FlatModelIsLeftUnscaled) {
    // One face standing in the y-z plane: no width across.
    const std::string path = std::string(TARNEL_BINARY_DIR) + "/flat-model.dxf";
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(
        "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n0.0\n21\n"
        "1.0\n31\n0.0\n12\n0.0\n22\n1.0\n32\n1.0\n13\n0.0\n23\n0.0\n33\n1.0\n0\nENDSEC\n0\nEOF\n",
        f);
    fclose(f);
    rig.toolkit.resources["Zorede.dxf"] = path;
    makeBoard(2, 2, 1);
    rig.controller.drawBoard();
    const Sprite* model = rig.controller.pieceSprites[1];
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->vertexCount, 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(model->baseVertices[i].y) &&
                    std::isfinite(model->baseVertices[i].z));
        EXPECT_LE(std::fabs(model->baseVertices[i].y), 1.0f) << "its own size";
    }
}

}  // namespace

// Frames redraw only what changed: every frame of a game still shows exactly what drawing it
// whole shows. A sequence of moves is drawn both ways and compared pixel by pixel.
class PartialFrames : public BoardDrawing, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        BoardDrawing::SetUp();
        rig.window.view.inParts = GetParam();
        rig.controller.loadBGTexture();  // the game's own picture: every pixel differs
        ASSERT_NE(rig.controller.bgTexture, 0u);
        rig.window.mouseX = 300, rig.window.mouseY = 500;
    }
    // A board of every shape and four colours; column 0 and row 0 hold 3D pieces.
    void makeMixedBoard(int width, int height, bool square = true) {
        makeBoard(width, height, 1, square);
        const float palette[4][3] = {{1, 0, 0}, {0, 0.75f, 0}, {0, 0, 0.75f}, {1, 1, 0}};
        for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces) {
            p.color = static_cast<uint8_t>((p.x + 2 * p.y) % 4 + 1);
            p.red = palette[p.color - 1][0], p.green = palette[p.color - 1][1];
            p.blue = palette[p.color - 1][2];
            p.shape = (p.x == 0 || p.y == 0 || (p.x + p.y) % 3 == 0)
                          ? 1
                          : static_cast<uint8_t>((p.x * 3 + p.y) % 9 + 2);
        }
    }
    // Draws the frame as the game does, then whole and straight into the window with the same
    // spin: the two must not differ beyond rounding.
    void expectSameAsWhole(const std::string& step) {
        const int32_t rot = rotValue;
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        rig.controller.drawBoard();
        glEndQuery(GL_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &lastSamples);
        glDeleteQueries(1, &query);
        const std::vector<uint8_t> partial = rig.gl.readAll();
        rotValue = rot;
        rig.controller.directFrames = true;
        rig.controller.drawBoard();
        rig.controller.directFrames = false;
        const std::vector<uint8_t> whole = rig.gl.readAll();
        ASSERT_EQ(partial.size(), whole.size());
        // Within rounding: a channel off by one, or a seam where two models cut through each
        // other up to three pixels over: where their depths all but tie, the software
        // renderer's depth arithmetic inside a clip rectangle may settle a few pixels the
        // other way (seen in the tall cells of a 5 x 10 board at one spin angle, the same
        // pieces drawn in the same order), so the colour drawn is one drawn right beside it in
        // the whole frame. A piece left out or drawn wrong differs over whole areas and fails.
        const auto shownNear = [](const std::vector<uint8_t>& img, int x, int y,
                                  const uint8_t* colour) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= 1024 || ny >= 768) continue;
                    const uint8_t* p = &img[(ny * 1024 + nx) * 3];
                    if (std::abs(p[0] - colour[0]) <= 2 && std::abs(p[1] - colour[1]) <= 2 &&
                        std::abs(p[2] - colour[2]) <= 2)
                        return true;
                }
            return false;
        };
        size_t differing = 0, edges = 0, first = 0;
        for (size_t i = 0; i < whole.size(); i += 3) {
            if (std::abs(partial[i] - whole[i]) <= 1 &&
                std::abs(partial[i + 1] - whole[i + 1]) <= 1 &&
                std::abs(partial[i + 2] - whole[i + 2]) <= 1)
                continue;
            const int x = static_cast<int>(i / 3 % 1024), y = static_cast<int>(i / 3 / 1024);
            if (shownNear(whole, x, y, &partial[i]) && shownNear(partial, x, y, &whole[i])) {
                ++edges;
                continue;
            }
            if (differing++ == 0) first = i / 3;
        }
        EXPECT_EQ(differing, 0u) << step << ": first at (" << first % 1024 << ", " << first / 1024
                                 << ")";
        EXPECT_LE(edges, 200u) << step << ": seam pixels";
        if (differing) rig.screenshot("partial-" + step);
    }
    void select(int x, int y) {
        std::vector<int32_t> flags(4096);
        rig.controller.selectRegionColorPieces(&piece(x, y), flags.data());
    }
    // The removal of what is selected as the game makes it: the board kept, the pieces gone,
    // what is left falls and closes up.
    void removeSelected() {
        rig.controller.beginMoveAnimation();
        for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces)
            if (p.selected) p.pieceID = 0, p.selected = 0;
        testing::internal::CaptureStdout();
        rig.controller.performActionCollapseInDirection(DirectionDown);
        rig.controller.performActionCollapseEmptyRows(DirectionLeft);
        testing::internal::GetCapturedStdout();
        rig.controller.frameChanged();
    }
    GLuint lastSamples = 0;
};

TEST_P(PartialFrames, AGameDrawnChangeByChangeShowsWhatWholeFramesShow) {
    makeMixedBoard(8, 8);
    expectSameAsWhole("first");
    const GLuint wholeSamples = lastSamples;

    select(0, 0);  // a spinning region in the corner
    expectSameAsWhole("selected");
    for (int i = 0; i < 5; ++i) expectSameAsWhole("spinning " + std::to_string(i));
    EXPECT_LT(lastSamples, wholeSamples / 4) << "a spin redraws its own cells, not the window";
    rig.window.mouseX = 700, rig.window.mouseY = 100;  // the pointer moves: the tilt follows
    expectSameAsWhole("pointer moved");

    select(5, 5);  // and a flat one beside it
    expectSameAsWhole("second region");
    for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces)
        if (p.selected) p.pieceID = 0, p.selected = 0;
    expectSameAsWhole("removed");
    testing::internal::CaptureStdout();
    rig.controller.performActionCollapseInDirection(DirectionDown);
    rig.controller.performActionCollapseEmptyRows(DirectionLeft);
    testing::internal::GetCapturedStdout();
    expectSameAsWhole("collapsed");
    rig.controller.gameInfo->score = 12345;
    expectSameAsWhole("score");
    rig.controller.gameInfo->score = 7;
    expectSameAsWhole("shorter score");

    // The keyboard cursor, an overlay over everything: its cells are redrawn as it moves.
    rig.controller.focus.showCursor(true);
    rig.controller.focus.placeCursor(2, 3);
    expectSameAsWhole("cursor shown");
    rig.controller.focus.placeCursor(3, 3);
    expectSameAsWhole("cursor moved");
    EXPECT_LT(lastSamples, wholeSamples / 4) << "a cursor move redraws two cells";
    rig.controller.focus.showCursor(false);
    expectSameAsWhole("cursor hidden");

    piece(7, 7).red = 0.25f;  // a change nothing announced: found by comparing
    expectSameAsWhole("recoloured");
    rig.controller.frameChangedAt(3, 3);
    expectSameAsWhole("marked cell");
    expectSameAsWhole("nothing changed");
    EXPECT_EQ(lastSamples, 0u) << "an unchanged frame redraws nothing";
    rig.controller.windowExposed();
    expectSameAsWhole("after an expose");
    // Something else presented (the best-score screen) and drew over the back buffer.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    rig.window.view.flushBuffer();
    expectSameAsWhole("after another screen");
}

TEST_P(PartialFrames, LayoutsWhoseModelsReachBeyondTheirCells) {
    // Tall cells and wide ones: a 3D piece stands w/2 above its bottom and may turn past its
    // cell; the board of 20 x 5 reaches beyond the window.
    const std::pair<int, int> sizes[] = {{5, 10}, {10, 3}, {20, 5}, {10, 20}};
    for (auto [w, h] : sizes) {
        const bool square = w == 20 || (w == 10 && h == 20);
        makeMixedBoard(w, h, square);
        rig.controller.clearPieceSprites(0);
        rig.controller.frameChangedAll();
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        expectSameAsWhole(name);
        select(1, 0);
        select(w - 1, h - 1);
        for (int i = 0; i < 3; ++i) expectSameAsWhole(name + " spinning " + std::to_string(i));
    }
}

TEST_P(PartialFrames, ARemovalInMotionMatchesWholeFramesAndEndsOnTheFrameWithoutIt) {
    makeMixedBoard(8, 8);
    select(0, 0);
    select(5, 5);
    expectSameAsWhole("selected");
    double& clock = rig.toolkit.clock.unixSeconds;
    const double start = clock;
    removeSelected();
    // Every moment of the motion, redrawn in parts, shows what drawing it whole shows: no
    // trail is left, nothing is drawn beyond the columns redrawn. Each moment differs from
    // the one before.
    std::vector<uint8_t> last;
    for (const double t : {0.0, 0.04, 0.08, 0.12, 0.16, 0.2}) {
        clock = start + t;
        expectSameAsWhole("in motion at " + std::to_string(t));
        ASSERT_TRUE(rig.controller.animation.running()) << t;
        std::vector<uint8_t> now = rig.gl.readAll();
        EXPECT_NE(now, last) << "the frame at " << t << " is the one before";
        last = std::move(now);
    }
    // Its end: the frame drawn from the board, as it is without the motion.
    clock = start + features::MoveAnimation::kDuration;
    expectSameAsWhole("the motion's end");
    EXPECT_FALSE(rig.controller.animation.running());
    const std::vector<uint8_t> ended = rig.gl.readAll();
    EXPECT_NE(ended, last);
    rig.controller.directFrames = true;
    rig.controller.drawBoard();
    rig.controller.directFrames = false;
    EXPECT_EQ(rig.gl.readAll(), ended) << "the motion ends on the frame drawn without it";
    expectSameAsWhole("after the motion");
    EXPECT_EQ(lastSamples, 0u) << "nothing is left to redraw";
}

// A removal right behind another, before a frame showed the first one's end: the columns the
// first left in motion are drawn again, and each moment of the second is still what a whole
// frame shows; so is the first frame of a motion that starts from the board at rest.
TEST_P(PartialFrames, ARemovalRightBehindAnotherStillMatchesWholeFrames) {
    makeMixedBoard(8, 8);
    double& clock = rig.toolkit.clock.unixSeconds;
    select(2, 2);
    removeSelected();
    const double start = clock;
    for (const double t : {0.0, 0.05, 0.1}) {
        clock = start + t;
        expectSameAsWhole("first removal at " + std::to_string(t));
    }
    // The second: the first ends without a frame of its own.
    rig.controller.finishMoveAnimation();
    select(5, 0);
    removeSelected();
    ASSERT_TRUE(rig.controller.animation.running());
    const double second = clock;
    for (const double t : {0.0, 0.03, 0.09, 0.15}) {
        clock = second + t;
        expectSameAsWhole("second removal at " + std::to_string(t));
    }
    clock = second + features::MoveAnimation::kDuration;
    expectSameAsWhole("the second's end");
    EXPECT_FALSE(rig.controller.animation.running());
}

INSTANTIATE_TEST_SUITE_P(Presenting, PartialFrames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InParts" : "BySwapping"; });

TEST_F(BoardDrawing, ABoardWithoutCellsStillDrawsItsFrameAndTexts) {
    for (auto [w, h] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{0, 0}}) {
        makeBoard(8, 8, 9);
        rig.controller.drawBoard();  // the last game's last frame
        makeBoard(w, h, 9);
        rig.controller.gameInfo->score = 3;
        rig.controller.drawBoard();
        EXPECT_TRUE(near(px(183, 55), kBackground)) << w << "x" << h << ": no old piece left";
        // Not square: the frame of an 8-wide layout, around no cells.
        makeBoard(w, h, 9, false);
        rig.controller.drawBoard();
        expectFrame(132, 7, 892, 764);
        const RGB name = px(8, 754);
        bool purple = false;
        for (int x = 2; x < 60 && !purple; ++x)
            for (int y = 745; y < 765 && !purple; ++y) {
                const RGB p = px(x, y);
                purple = p.r > 100 && p.b > 100 && p.g < 30;
            }
        EXPECT_TRUE(purple) << w << "x" << h << ": the name is drawn " << str(name);
    }
}

// Names the bitmap font has glyphs for stay on it; others come from a text texture, at the
// same place and in the same size.
TEST_F(BoardDrawing, NamesBeyondLatin1AreDrawnFromATextTexture) {
    const auto nameBand = [&](const std::string& name) {
        makeBoard(8, 8, 9);
        for (BoardPiece& p : rig.controller.gameInfo->boardSpec.pieces) p.pieceID = 0;
        rig.controller.gameInfo->gameName = name;
        rig.controller.bgTexture = testsupport::makeSolidTexture(0, 0, 0);
        rig.controller.drawBoard();
        // The purple pixels' extent in the name's corner.
        int x0 = 9999, x1 = -1, y0 = 9999, y1 = -1;
        for (int y = 700; y < 768; ++y)
            for (int x = 0; x < 130; ++x) {
                const RGB p = px(x, y);
                if (p.r > 40 && p.b > 40 && p.g < 20)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y);
            }
        return std::array<int, 4>{x0, y0, x1, y1};
    };
    const auto corner = [&] {
        const std::vector<uint8_t> all = rig.gl.readAll();
        std::vector<uint8_t> out;
        for (int y = 700; y < 768; ++y)
            out.insert(out.end(), all.begin() + y * 1024 * 3, all.begin() + (y * 1024 + 130) * 3);
        return out;
    };
    // Latin-1 ("Zoréde"): the font's own é, as GLUT draws it from its Latin-1 code.
    nameBand(
        "Zor\xc3\xa9"
        "de");
    const std::vector<uint8_t> drawn = corner();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(0.5f, 0, 0.5f, 1);
    glRasterPos2f(2, 749);
    for (unsigned char ch : std::string("Zor\xe9"
                                        "de"))
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, ch);
    glEnable(GL_DEPTH_TEST);
    EXPECT_EQ(drawn, corner()) << "drawn in the font's own Latin-1";
    EXPECT_EQ(rig.controller.nameTexture, 0u);

    const auto ascii = nameBand("Zorede");
    for (const std::string name : {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
                                   "Zor\xe2\x82\xac"
                                   "de"}) {
        const auto other = nameBand(name);  // Hebrew; a euro sign
        ASSERT_GE(other[2], 0) << "something is drawn for " << name;
        // Where the bitmap name stands: from x = 2, the same baseline band, the same height
        // give or take the fonts' own shapes.
        EXPECT_NEAR(other[0], ascii[0], 4);
        EXPECT_NEAR(other[1], ascii[1], 6);
        EXPECT_NEAR(other[3], ascii[3], 6);
        EXPECT_GT(other[2] - other[0], 10);
        EXPECT_NE(rig.controller.nameTexture, 0u);
    }
}

// The launch draws one frame of a made-up board off screen, so that the renderer is warm for
// the first real one; it leaves nothing of the game changed behind.
TEST_F(BoardDrawing, TheWarmUpFrameLeavesTheGameAsItWas) {
    rig.controller.loadBGTexture();
    // Every menu item with its key: converting a rule set would bind the Actions items.
    const auto menuItems = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < rig.toolkit.menu.itemCount(); ++i) {
            platform::Menu* sub = rig.toolkit.menu.itemAt(i)->submenu();
            for (int j = 0; sub && j < sub->itemCount(); ++j)
                out.push_back(sub->itemAt(j)->title() + "/" + sub->itemAt(j)->keyEquivalent());
        }
        return out;
    };
    const std::vector<std::string> titles = menuItems();
    ASSERT_FALSE(titles.empty());
    srandom(7);
    const long first = random(), second = random();
    srandom(7);
    const int32_t rot = rotValue;
    const uint64_t frames = rig.window.view.frames;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    testing::internal::CaptureStdout();
    rig.controller.warmUpRenderer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no rule conversion, no model read";
    EXPECT_EQ(random(), first) << "the boards dealt later are the same";
    EXPECT_EQ(random(), second);
    EXPECT_EQ(rotValue, rot);
    EXPECT_EQ(rig.window.view.frames, frames) << "nothing presented";
    EXPECT_EQ(rig.controller.gameInfo, nullptr);
    for (Sprite* s : rig.controller.pieceSprites) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(menuItems(), titles);
    // It did draw: the frame is there in the back buffer, lit pieces included.
    EXPECT_TRUE(anyNear(132, 400, RGB{128, 64, 0}, 2, 2)) << "the board frame";
    const RGB piece = px(138 + 46, 10 + 46);
    EXPECT_GT(piece.r, 100) << str(piece);
}

// The keyboard cursor and the hover outline belong to the player's board: the warm-up's
// made-up board is drawn without them, and what was outlined last stays as it was.
TEST_F(BoardDrawing, TheWarmUpFrameDrawsNoOverlays) {
    rig.controller.loadBGTexture();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto warmUpFrame = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        rig.controller.warmUpRenderer();
        std::vector<uint8_t> pixels(static_cast<size_t>(viewport[2]) * viewport[3] * 4);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const std::vector<uint8_t> plain = warmUpFrame();
    rig.controller.focus.showCursor(true);
    rig.controller.focus.placeCursor(0, 0);
    rig.controller.focus.setHover({5});
    EXPECT_TRUE(warmUpFrame() == plain) << "no cursor over the made-up board's first cell";
    EXPECT_EQ(rig.controller.focus.hover(), std::vector<uint32_t>{5});
}
