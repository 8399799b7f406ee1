// The game played through its real window: the controller on the Qt toolkit, on an X server
// of the test's own, driven by real X input (xdotool) and read back from the screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixtures.h"
#include "TarnelAppDelegate.h"
#include "board/Board.h"
#include "platform/QtToolkit.h"

using namespace enginetest;

namespace {

bool haveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

void xdotool(const std::string& args) {
    const std::string cmd = "xdotool " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Runs the event loop until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (condition()) return true;
    }
    return condition();
}

void settle(int ms = 150) {
    QTest::qWait(ms);
}

class PlayWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        // The pointer starts away from the board, so that nothing is hovered.
        xdotool("mousemove 0 0");
        platform::setSharedToolkit(&tk);
        ASSERT_TRUE(game.initWindow()) << "no OpenGL context";
        game.loadBGTexture();
        game.currentRules = &rules;
        game.startGame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.glWindow()));
        ASSERT_TRUE(waitUntil([&] { return game.gameStarted == 0; }));
        settle();
        dealt = board();
    }
    void TearDown() override {
        platform::setSharedToolkit(nullptr);
        // The best-score screen's models live as long as the program; the test's game ends here.
        for (Sprite*& s : game.spriteList) {
            if (s) deleteSprite(s, 1);
            s = nullptr;
        }
    }

    // A board of the test's choosing in place of the dealt one, on screen.
    void useBoard(const std::vector<std::string>& columns) {
        setBoard(game, columns);
        game.frameChangedAll();
        settle();
    }
    std::string board() { return joined(boardText(game)); }

    // The centre of cell (x, y) on the screen, for a board with square shapes.
    QPoint cellOnScreen(int x, int y) {
        const auto& b = game.gameInfo->boardSpec;
        const float margin = b.hasLauncher ? 50.0f : 10.0f;
        const float cell = (768.0f - 2 * margin) / b.boardHeight;
        const float left = (1024.0f - b.boardWidth * cell) / 2.0f;
        const float wx = left + (x + 0.5f) * cell, wy = margin + (y + 0.5f) * cell;
        return tk.glWindow()->mapToGlobal(QPoint(static_cast<int>(wx), static_cast<int>(768 - wy)));
    }
    // The view's pixel at a point of the game's coordinates (y up from the bottom).
    QColor pixelAt(const QImage& shot, float wx, float wy) {
        const QPoint p =
            tk.glWindow()->mapToGlobal(QPoint(static_cast<int>(wx), static_cast<int>(768 - wy)));
        return QColor(shot.pixel(p));
    }
    QImage grab() { return tk.glWindow()->screen()->grabWindow(0).toImage(); }
    // The layout of a board with square shapes and no launcher.
    float cell() const { return (768.0f - 20.0f) / game.gameInfo->boardSpec.boardHeight; }
    float left() const { return (1024.0f - game.gameInfo->boardSpec.boardWidth * cell()) / 2.0f; }
    uint64_t frames() { return game.gameWindow->glView().framesPresented(); }
    std::string statusShown() {
        auto* label = tk.gameMainWindow()->statusBar()->findChild<QLabel*>("statusLine");
        return label ? label->text().toStdString() : std::string("(no status line)");
    }
    void moveTo(QPoint p) {
        xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
    }
    void clickCell(int x, int y) {
        moveTo(cellOnScreen(x, y));
        xdotool("click 1");
    }

    platform::QtToolkit tk;
    TarnelAppDelegate game{tk};
    plist::Value rules = TarnelAppDelegate::createZoredeRules();
    std::string dealt;  // the board dealt at the start
};

bool isGold(QColor c) {
    return c.red() > 200 && c.green() > 160 && c.blue() < 80;
}

const std::vector<std::string> kStripes = {"AABBAABB", "CCDDCCDD", "AABBAABB", "CCDDCCDD",
                                           "AABBAABB", "CCDDCCDD", "AABBAABB", "CCDDCCDD"};

}  // namespace

TEST_F(PlayWindow, AnArrowKeyBetweenTheClickAndTheSpaceBarLeavesTheSelectionAlone) {
    useBoard(kStripes);
    clickCell(0, 0);
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->selected != 0; }));
    xdotool("key Left key space");
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->color != 1; }))
        << "the region was not removed: " << board();
    EXPECT_EQ(boardText(game)[0], "BBAABB..");
}

TEST_F(PlayWindow, TheGameMenuStandsBetweenTheApplicationMenuAndActionsWithTheUsualKeys) {
    const QList<QAction*> bar = tk.gameMainWindow()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->text(), "Tarnel");
    EXPECT_EQ(bar[1]->text(), "Game");
    EXPECT_EQ(bar[2]->text(), "Actions");
    EXPECT_EQ(bar[3]->text(), "Help");
    const QList<QAction*> items = bar[1]->menu()->actions();
    // The game's commands (Other Games, a submenu, before Open Rules File), then the settings:
    // the colours, moves in motion, and the window's own full screen.
    ASSERT_EQ(items.size(), 16);
    const QKeySequence none;
    const struct {
        QString text;
        QList<QKeySequence> keys;
    } expected[] = {
        {"New Board\tEsc", {}},
        {"Restart This Board", {QKeySequence("Ctrl+R")}},
        {"Undo", {QKeySequence("Ctrl+Z")}},
        {"Redo", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}},
        {"Best Scores", {QKeySequence("Ctrl+H")}},
        {"Board", {}},
        {QString::fromUtf8("Choose Game\u2026"), {QKeySequence("Ctrl+G")}},
        {"Other Games", {}},
        {QString::fromUtf8("Open Rules File\u2026"), {QKeySequence("Ctrl+O")}},
        {"Reload Rules", {QKeySequence("Ctrl+Shift+R")}},
        {QString::fromUtf8("Save Game\u2026"), {QKeySequence("Ctrl+S")}},
        {QString::fromUtf8("Load Game\u2026"), {QKeySequence("Ctrl+L")}},
    };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(items[i]->text(), expected[i].text);
        EXPECT_EQ(items[i]->shortcuts(), expected[i].keys) << expected[i].text.toStdString();
    }
    // Then, apart from the commands, the setting with its check mark, off at first.
    EXPECT_TRUE(items[12]->isSeparator());
    EXPECT_EQ(items[13]->text(), "Colour-Blind Pieces");
    EXPECT_TRUE(items[13]->isCheckable());
    EXPECT_FALSE(items[13]->isChecked());
    EXPECT_TRUE(items[13]->shortcuts().isEmpty());
    EXPECT_EQ(items[14]->text(), "Animate Moves");
    EXPECT_TRUE(items[14]->isCheckable());
    EXPECT_TRUE(items[14]->isChecked()) << "on until the player turns it off";
    EXPECT_EQ(items[15]->text(), "Full Screen");
    EXPECT_EQ(items[15]->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F11)});
    EXPECT_FALSE(items[2]->isEnabled()) << "nothing to take back yet";
    EXPECT_FALSE(items[3]->isEnabled());

    // The first move and Ctrl+Z right behind it, in one burst of keys: the move is made and
    // taken back, in that order.
    useBoard(kStripes);
    clickCell(0, 0);
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->selected != 0; }));
    xdotool("key space ctrl+z");
    ASSERT_TRUE(waitUntil([&] { return items[3]->isEnabled(); })) << board();
    EXPECT_EQ(boardText(game), kStripes);
    EXPECT_EQ(game.gameInfo->score, 0u);

    // A move, taken back and done again with every key for it.
    clickCell(0, 0);
    xdotool("key space");
    ASSERT_TRUE(waitUntil([&] { return boardText(game)[0] == "BBAABB.."; })) << board();
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 1; }));
    EXPECT_TRUE(items[2]->isEnabled());
    xdotool("key ctrl+z");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 0; }));
    EXPECT_EQ(boardText(game), kStripes);
    EXPECT_TRUE(items[3]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    xdotool("key ctrl+shift+z");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 1; }));
    EXPECT_EQ(boardText(game)[0], "BBAABB..");
    xdotool("key ctrl+z");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 0; }));
    xdotool("key ctrl+y");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 1; }));
    EXPECT_EQ(boardText(game)[0], "BBAABB..");

    // Restart: the board this number deals, score 0.
    const uint32_t number = game.boardNumbers.shown();
    xdotool("key ctrl+r");
    ASSERT_TRUE(waitUntil([&] { return board() == dealt && game.gameInfo->score == 0; }))
        << board();
    EXPECT_EQ(game.boardNumbers.shown(), number);
    EXPECT_FALSE(items[2]->isEnabled());

    // Best Scores, and escape back to the same board.
    xdotool("key ctrl+h");
    ASSERT_TRUE(waitUntil([&] { return game.scoresTimer != nullptr; }));
    EXPECT_TRUE(game.scoresFromMenu);
    settle(300);
    xdotool("key Escape");
    ASSERT_TRUE(waitUntil([&] { return game.scoresTimer == nullptr; }));
    EXPECT_EQ(game.gamePaused, 0);
    EXPECT_EQ(board(), dealt);
    EXPECT_EQ(game.boardNumbers.shown(), number);

    // New Board with the mouse, from the open menu.
    QMenuBar* menuBar = tk.gameMainWindow()->menuBar();
    moveTo(menuBar->mapToGlobal(menuBar->actionGeometry(bar[1]).center()));
    xdotool("click 1");
    QMenu* menu = bar[1]->menu();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    settle(200);
    moveTo(menu->mapToGlobal(menu->actionGeometry(items[0]).center()));
    settle(100);
    xdotool("click 1");
    ASSERT_TRUE(waitUntil([&] { return game.boardNumbers.shown() != number; }));
    EXPECT_NE(board(), dealt);

    // Choose Game: the selection window again, over the game.
    xdotool("key ctrl+g");
    EXPECT_TRUE(waitUntil([&] { return tk.selectionWidget()->isVisible(); }));
    EXPECT_TRUE(tk.gameMainWindow()->isVisible());
}

TEST_F(PlayWindow, ArrowsMoveTheCursorReturnClicksUnderItSpaceRemoves) {
    useBoard(kStripes);
    const QImage before = grab();
    // The cursor's white frame, 4 units inside the piece's left edge.
    auto cursorAt = [&](const QImage& shot, int x, int y) {
        const float px = left() + x * cell() + 4.0f, py = 10.0f + (y + 0.5f) * cell();
        return pixelAt(shot, px, py) == QColor(255, 255, 255);
    };
    EXPECT_FALSE(cursorAt(before, 0, 0)) << "hidden until an arrow is pressed";
    xdotool("key Right");
    ASSERT_TRUE(waitUntil([&] { return game.focus.cursorShown(); }));
    settle();
    EXPECT_EQ(game.focus.cursorX(), 1);
    EXPECT_EQ(game.focus.cursorY(), 0);
    EXPECT_TRUE(cursorAt(grab(), 1, 0));
    xdotool("key Up key Left");
    ASSERT_TRUE(waitUntil([&] { return game.focus.cursorX() == 0 && game.focus.cursorY() == 1; }));
    settle();
    const QImage moved = grab();
    EXPECT_TRUE(cursorAt(moved, 0, 1));
    EXPECT_FALSE(cursorAt(moved, 1, 0));

    // Return selects the region under the cursor (the two As), space removes it.
    xdotool("key Return");
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->selected != 0; }));
    EXPECT_EQ(board(), "aaBBAABB CCDDCCDD AABBAABB CCDDCCDD AABBAABB CCDDCCDD AABBAABB CCDDCCDD");
    xdotool("key space");
    ASSERT_TRUE(waitUntil([&] { return boardText(game)[0] == "BBAABB.."; })) << board();

    // End and Home: the last and the first column; the edges hold the cursor.
    xdotool("key End");
    ASSERT_TRUE(waitUntil([&] { return game.focus.cursorX() == 7; }));
    xdotool("key Right key Up key Up key Up key Up key Up key Up key Up key Up");
    ASSERT_TRUE(waitUntil([&] { return game.focus.cursorY() == 7; }));
    EXPECT_EQ(game.focus.cursorX(), 7);
    xdotool("key Home");
    ASSERT_TRUE(waitUntil([&] { return game.focus.cursorX() == 0; }));
    EXPECT_EQ(game.focus.cursorY(), 7);

    // The mouse over the board hides it again.
    moveTo(cellOnScreen(4, 4));
    ASSERT_TRUE(waitUntil([&] { return !game.focus.cursorShown(); }));
    settle();
    EXPECT_FALSE(cursorAt(grab(), 0, 7));
}

TEST_F(PlayWindow, TheRegionUnderThePointerIsOutlinedAndTheStatusLineSaysWhatIsSelected) {
    useBoard(kStripes);
    // Column 2 holds "AABBAABB": the Bs at rows 2 and 3 make a region of two.
    const float x0 = left() + 2 * cell() - 1.5f;  // the left edge of column 2's cells
    auto goldAt = [&](const QImage& shot, float wx, float wy) {
        return isGold(pixelAt(shot, wx, wy));
    };
    EXPECT_FALSE(goldAt(grab(), x0, 10.0f + 2.5f * cell()));

    moveTo(cellOnScreen(2, 2));
    ASSERT_TRUE(waitUntil([&] { return !game.focus.hover().empty(); }));
    settle();
    QImage shot = grab();
    EXPECT_TRUE(goldAt(shot, x0, 10.0f + 2.5f * cell())) << "the region's left side";
    EXPECT_TRUE(goldAt(shot, x0, 10.0f + 3.5f * cell()));
    EXPECT_FALSE(goldAt(shot, x0, 10.0f + 1.5f * cell())) << "the As below are not in it";
    EXPECT_TRUE(goldAt(shot, x0 + cell(), 10.0f + 2.5f * cell())) << "its right side";
    EXPECT_TRUE(goldAt(shot, left() + 2.5f * cell(), 10.0f + 2 * cell() - 1.5f)) << "its bottom";
    EXPECT_FALSE(goldAt(shot, left() + 2.5f * cell(), 10.0f + 3 * cell() - 1.5f))
        << "no edge between its two cells";
    // The gold band keeps its edges where two sides meet: along the left side through the
    // join of its two cells, and round the corner below them. No pixel sticks out.
    auto goldRun = [&](bool across, float at) {  // the offsets of gold, 8 units either way
        std::vector<int> run;
        for (int d = -8; d <= 8; ++d)
            if (across ? goldAt(shot, x0 + d, at) : goldAt(shot, at, 10.0f + 2 * cell() - 1.5f + d))
                run.push_back(d);
        return run;
    };
    const std::vector<int> side = goldRun(true, 10.0f + 2.5f * cell());
    ASSERT_FALSE(side.empty());
    const float join = 10.0f + 3 * cell() - 1.5f;
    for (float wy : {join - 2, join - 1, join, join + 1, join + 2, 10.0f + 3.5f * cell()})
        EXPECT_EQ(goldRun(true, wy), side) << "the left side at y " << wy;
    const std::vector<int> bottom = goldRun(false, left() + 2.5f * cell());
    ASSERT_FALSE(bottom.empty());
    const std::vector<int> cornerColumn = goldRun(false, x0);
    const std::vector<int> cornerRow = goldRun(true, 10.0f + 2 * cell() - 1.5f + bottom.front());
    ASSERT_FALSE(cornerColumn.empty());
    ASSERT_FALSE(cornerRow.empty());
    EXPECT_EQ(cornerColumn.front(), bottom.front()) << "the corner's lowest row";
    EXPECT_EQ(cornerRow.front(), side.front()) << "the corner's leftmost column";

    // Within the same region nothing is drawn again; into another one, one frame.
    uint64_t before = frames();
    moveTo(cellOnScreen(2, 3));
    settle(200);
    EXPECT_EQ(frames(), before);
    moveTo(cellOnScreen(5, 5));
    ASSERT_TRUE(waitUntil([&] { return frames() > before; }));
    settle(200);
    EXPECT_EQ(frames(), before + 1);
    shot = grab();
    EXPECT_FALSE(goldAt(shot, x0, 10.0f + 2.5f * cell()));
    EXPECT_TRUE(goldAt(shot, left() + 5 * cell() - 1.5f, 10.0f + 5.5f * cell()));

    // The status line under the view, not in it.
    const std::string number = std::to_string(game.boardNumbers.shown());
    EXPECT_EQ(statusShown(),
              "Zorede \u00b7 Board " + number + " \u00b7 nothing selected \u00b7 64 pieces left");
    xdotool("click 1");
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(5, 5)->selected != 0; }));
    clickCell(0, 0);
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->selected != 0; }));
    EXPECT_EQ(statusShown(), "Zorede \u00b7 Board " + number +
                                 " \u00b7 4 pieces selected in 2 regions \u00b7 64 pieces left");
    QStatusBar* status = tk.gameMainWindow()->statusBar();
    const QRect view(tk.glWindow()->mapToGlobal(QPoint(0, 0)), tk.glWindow()->size());
    EXPECT_EQ(view.size(), QSize(1024, 768));
    EXPECT_GE(status->mapToGlobal(QPoint(0, 0)).y(), view.bottom()) << "under the view";

    // A board of lone pieces: nothing a click would select, nothing outlined.
    useBoard({"ABABABAB", "BABABABA", "ABABABAB", "BABABABA", "ABABABAB", "BABABABA", "ABABABAB",
              "BABABABA"});
    moveTo(cellOnScreen(3, 3));
    settle(300);
    EXPECT_TRUE(game.focus.hover().empty());
    EXPECT_FALSE(goldAt(grab(), left() + 3 * cell() - 1.5f, 10.0f + 3.5f * cell()));
}

// A second rule set of another size: 12 x 10, five colours, shapes 1 to 5 (the flat ones
// among them), not square.
class OtherRuleSet : public PlayWindow {
  protected:
    void SetUp() override {
        rules.set("GameName", plist::Value::string("Twelve"));
        rules.set("BoardWidth", plist::Value::integer(12));
        rules.set("BoardHeight", plist::Value::integer(10));
        rules.set("NumColors", plist::Value::integer(5));
        rules.set("NumShapes", plist::Value::integer(5));
        rules.set("SquareShapes", plist::Value::integer(0));
        PlayWindow::SetUp();
    }
};

TEST_F(OtherRuleSet, KeyboardHoverUndoAndTheStatusLineWorkThere) {
    ASSERT_EQ(game.gameInfo->boardSpec.boardWidth, 12);
    // A region of two or more, reached with the keys from the bottom-left cell.
    int tx = -1, ty = -1;
    for (int x = 0; x < 12 && tx < 0; ++x)
        for (int y = 0; y < 10 && tx < 0; ++y) {
            std::vector<int32_t> flags(11 * 12 + 1);
            if (game.getRegionColorCountForPiece(game.getBoardPieceAtX(x, y), flags.data()) >= 2)
                tx = x, ty = y;
        }
    ASSERT_GE(tx, 0) << "no move on a fresh board";
    std::string keys = "key Home";
    for (int i = 0; i < 10; ++i) keys += " key Down";
    for (int i = 0; i < tx; ++i) keys += " key Right";
    for (int i = 0; i < ty; ++i) keys += " key Up";
    xdotool(keys);
    ASSERT_TRUE(
        waitUntil([&] { return game.focus.cursorX() == tx && game.focus.cursorY() == ty; }));
    xdotool("key Return");
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(tx, ty)->selected != 0; }));
    EXPECT_NE(statusShown().find("Twelve \u00b7 Board "), std::string::npos) << statusShown();
    EXPECT_NE(statusShown().find("selected in 1 region \u00b7 120 pieces left"), std::string::npos)
        << statusShown();
    xdotool("key space");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 1; }));
    EXPECT_NE(board(), dealt);
    xdotool("key ctrl+z");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 0; }));
    EXPECT_EQ(board(), dealt);

    // Hover over the same cell: its region, all of it.
    const float cellW = (768.0f - 20.0f) / 12, cellH = (768.0f - 20.0f) / 10;
    const float leftEdge = (1024.0f - 768.0f) / 2 + 10.0f;
    moveTo(
        tk.glWindow()->mapToGlobal(QPoint(static_cast<int>(leftEdge + (tx + 0.5f) * cellW),
                                          static_cast<int>(768 - (10.0f + (ty + 0.5f) * cellH)))));
    ASSERT_TRUE(waitUntil([&] { return !game.focus.hover().empty(); }));
    std::vector<int32_t> flags(11 * 12 + 1);
    EXPECT_EQ(game.focus.hover().size(),
              game.getRegionColorCountForPiece(game.getBoardPieceAtX(tx, ty), flags.data()));
    settle();
    const char* shots = std::getenv("TARNEL_SHOTS");
    if (shots) grab().save(QString::fromUtf8(shots) + "/twelve-hover.png");
}

// `tarnel --board N` deals the board that N deals here, and says so in the status line: the
// real game's view and status bar show the very pixels of this window after the same deal.
TEST_F(PlayWindow, TheBoardNumberOnTheCommandLineDealsThatBoardAndShowsIt) {
    game.boardNumbers.askFirst(4242);
    game.startGame();
    ASSERT_TRUE(waitUntil([&] { return game.gameStarted == 0; }));
    settle();
    ASSERT_EQ(statusShown(),
              "Zorede \u00b7 Board 4242 \u00b7 nothing selected \u00b7 64 pieces left");
    QMainWindow* main = tk.gameMainWindow();
    const QPoint origin = main->mapToGlobal(QPoint(0, 0));
    // The view and the status bar, relative to the window.
    const QRect view(tk.glWindow()->mapToGlobal(QPoint(0, 0)) - origin, QSize(1024, 768));
    const QRect status(main->statusBar()->mapTo(main, QPoint(0, 0)), main->statusBar()->size());
    const QImage ours = grab();
    auto part = [](const QImage& shot, QPoint at, const QRect& r) {
        return shot.copy(r.translated(at)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage ourView = part(ours, origin, view), ourStatus = part(ours, origin, status);
    main->hide();
    settle();

    char tmpl[] = "/tmp/tarnel_board.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string folder = tmpl;
    ASSERT_EQ(std::system(("cp " TARNEL_BINARY_DIR "/tarnel " + folder + "/").c_str()), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        const std::string exe = folder + "/tarnel", out = folder + "/out.txt";
        freopen(out.c_str(), "w", stdout);
        freopen(out.c_str(), "a", stderr);
        execl(exe.c_str(), exe.c_str(), "--game", "Zorede", "--board", "4242", nullptr);
        _exit(127);
    }
    // The game's window, where it is, and its view once drawn.
    QImage theirView, theirStatus;
    const bool same = waitUntil(
        [&] {
            FILE* p = popen("xdotool search --onlyvisible --name '^Tarnel$' 2>/dev/null", "r");
            if (!p) return false;
            unsigned long id = 0;
            const bool found = std::fscanf(p, "%lu", &id) == 1;
            pclose(p);
            if (!found) return false;
            const QImage shot = grab();
            std::string geometry;
            if (FILE* g = popen(("xdotool getwindowgeometry --shell " + std::to_string(id)).c_str(),
                                "r")) {
                char line[128];
                while (std::fgets(line, sizeof line, g)) geometry += line;
                pclose(g);
            }
            int x = 0, y = 0;
            if (std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d", &x, &y) != 2)
                return false;
            theirView = part(shot, QPoint(x, y), view);
            theirStatus = part(shot, QPoint(x, y), status);
            return theirView == ourView && theirStatus == ourStatus;
        },
        20000);
    kill(pid, SIGTERM);
    int exitStatus = 0;
    waitpid(pid, &exitStatus, 0);
    if (!same) {
        ourView.save(QString::fromStdString(folder + "/our-view.png"));
        theirView.save(QString::fromStdString(folder + "/their-view.png"));
        ourStatus.save(QString::fromStdString(folder + "/our-status.png"));
        theirStatus.save(QString::fromStdString(folder + "/their-status.png"));
    }
    EXPECT_TRUE(same) << "the game's board or status line differ; pictures in " << folder;
    if (same) std::filesystem::remove_all(folder);
}

namespace {

// The white of a colour-blind symbol in a square of the screenshot around a point: which
// pixels, relative to the point, and their centre.
struct Mark {
    std::set<std::pair<int, int>> pixels;
    double cx = 0, cy = 0;
};

// How much two marks differ: the pixels only one of them has, over the pixels either has,
// with the one moved by up to a pixel where that matches them best (a piece's place need not
// be a whole pixel).
double markDifference(const Mark& a, const Mark& b) {
    double least = 1;
    for (int sx = -1; sx <= 1; ++sx) {
        for (int sy = -1; sy <= 1; ++sy) {
            size_t both = 0;
            for (const auto& [x, y] : a.pixels) both += b.pixels.count({x + sx, y + sy});
            const size_t either = a.pixels.size() + b.pixels.size() - both;
            if (either > 0)
                least =
                    std::min(least, 1.0 - static_cast<double>(both) / static_cast<double>(either));
        }
    }
    return least;
}

}  // namespace

TEST_F(PlayWindow, ColourBlindPiecesShowTheirColoursSymbolInTheMiddleOfEveryPiece) {
    // Every colour code in every column and row; no two neighbours alike, so nothing is
    // outlined under the pointer. The right half in flat shapes, solid and outlined.
    std::vector<std::string> columns(10, std::string(10, 'A'));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) columns[x][y] = static_cast<char>('A' + (x + y) % 10);
    setBoard(game, columns);
    const uint8_t flat[5] = {2, 3, 5, 7, 9};
    for (BoardPiece& p : game.gameInfo->boardSpec.pieces)
        if (p.x >= 5) p.shape = flat[p.x - 5];
    game.frameChangedAll();
    settle();
    const QImage before = grab();

    QMenuBar* menuBar = tk.gameMainWindow()->menuBar();
    QAction* gameMenu = menuBar->actions()[1];
    QAction* item = gameMenu->menu()->actions()[13];  // after the commands and a separator
    ASSERT_EQ(item->text(), "Colour-Blind Pieces");
    auto chooseTheItem = [&] {
        moveTo(menuBar->mapToGlobal(menuBar->actionGeometry(gameMenu).center()));
        xdotool("click 1");
        QMenu* menu = gameMenu->menu();
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        settle(200);
        moveTo(menu->mapToGlobal(menu->actionGeometry(item).center()));
        settle(100);
        xdotool("click 1");
        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
        moveTo(QPoint(0, 0));
    };
    chooseTheItem();
    ASSERT_TRUE(waitUntil([&] { return game.colourBlindPieces; }));
    EXPECT_TRUE(item->isChecked());
    settle();
    const QImage on = grab();

    const board::BoardLayout l = board::layoutFor(*game.gameInfo, 1024, 768);
    const float size = std::min(l.pieceWidth, l.pieceHeight);
    const int reach = static_cast<int>(0.35f * size);
    std::map<int, std::vector<Mark>> marks;  // by colour code
    for (const BoardPiece& p : game.gameInfo->boardSpec.pieces) {
        const float X = l.leftEdge + p.x * l.cellWidth, Y = l.margin + p.y * l.cellHeight;
        // The model stands in a square on the piece's bottom edge.
        const float cx = X + l.pieceWidth / 2,
                    cy = p.shape == 1 ? Y + l.pieceWidth / 2 : Y + l.pieceHeight / 2;
        const QPoint centre = tk.glWindow()->mapToGlobal(
            QPoint(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(768 - cy))));
        Mark m;
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                if (QColor(on.pixel(centre + QPoint(dx, dy))) == QColor(255, 255, 255)) {
                    m.pixels.insert({dx, dy});
                    m.cx += dx, m.cy += dy;
                }
        SCOPED_TRACE("piece " + std::to_string(p.x) + "," + std::to_string(p.y) + " colour " +
                     std::to_string(p.color) + " shape " + std::to_string(p.shape));
        ASSERT_GT(m.pixels.size(), static_cast<size_t>(size * size / 60)) << "no symbol";
        m.cx /= static_cast<double>(m.pixels.size());
        m.cy /= static_cast<double>(m.pixels.size());
        EXPECT_LE(std::hypot(m.cx, m.cy), 1.5) << "the symbol is not in the middle";
        marks[p.color].push_back(std::move(m));
    }
    // One symbol per colour, on the 3D model and on every flat shape alike; another for each
    // other colour.
    for (const auto& [code, same] : marks) {
        for (const Mark& m : same)
            EXPECT_LT(markDifference(m, same.front()), 0.2) << "colour " << code;
        for (const auto& [other, theirs] : marks)
            if (other > code) {
                EXPECT_GT(markDifference(same.front(), theirs.front()), 0.25)
                    << "colours " << code << " and " << other;
            }
    }

    // Off again: the board is as it was before, to the pixel.
    chooseTheItem();
    ASSERT_TRUE(waitUntil([&] { return !game.colourBlindPieces; }));
    EXPECT_FALSE(item->isChecked());
    settle();
    const QImage off = grab();
    const QRect view(tk.glWindow()->mapToGlobal(QPoint(0, 0)), QSize(1024, 768));
    EXPECT_EQ(off.copy(view), before.copy(view));
}

// F1 opens How to Play beside the game, with the rule set's keys; escape and its Close button
// close it, and neither touches the board: the game goes on with the keyboard back in it.
TEST_F(PlayWindow, F1ShowsHowToPlayAndEscapeOrCloseLeavesTheGameAsItWas) {
    useBoard(kStripes);
    auto shown = [&] { return tk.textWindow() && tk.textWindow()->isVisible(); };
    xdotool("key F1");
    ASSERT_TRUE(waitUntil(shown)) << "F1 opened no window";
    EXPECT_EQ(tk.textWindow()->windowTitle(), "How to Play");
    auto* text = tk.textWindow()->findChild<QPlainTextEdit*>("text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(
        QRegularExpression("\\n  Space +Remove Selection: removes every selected piece\\n")))
        << text->toPlainText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == tk.textWindow(); }));
    const uint32_t number = game.boardNumbers.shown();
    xdotool("key Escape");
    ASSERT_TRUE(waitUntil([&] { return !shown(); })) << "escape left it open";
    settle();
    EXPECT_EQ(game.boardNumbers.shown(), number) << "the escape was the window's, not the game's";
    EXPECT_EQ(board(), joined(kStripes));

    // The game goes on: a move with the mouse and the space bar.
    clickCell(0, 0);
    ASSERT_TRUE(waitUntil([&] { return game.getBoardPieceAtX(0, 0)->selected != 0; }));
    xdotool("key space");
    ASSERT_TRUE(waitUntil([&] { return game.gameInfo->score == 1; })) << board();

    xdotool("key F1");
    ASSERT_TRUE(waitUntil(shown));
    auto* close = tk.textWindow()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    const QPoint at = close->mapToGlobal(close->rect().center());
    xdotool("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
    ASSERT_TRUE(waitUntil([&] { return !shown(); })) << "its Close button left it open";
    EXPECT_EQ(game.gameInfo->score, 1u);
}
