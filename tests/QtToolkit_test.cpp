// The Qt toolkit without a display: menus, alerts and the modal guard, timers, the game
// window's input queue, the selection window, files and dates.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/MyWindow.h"
#include "platform/Files.h"
#include "platform/QtToolkit.h"

using platform::InputEvent;
using platform::MenuItem;
using platform::QtToolkit;

namespace {

// With requireOpenGL cleared, createGameWindow() is expected to return a window even where no
// OpenGL context can be had, so the input and key tests can go on without a display. A test that
// builds the toolkit with default options has to be ready for a null window instead.
QtToolkit::Options withoutOpenGL() {
    QtToolkit::Options o;
    o.requireOpenGL = false;
    return o;
}

// Depth-first search: an item's own title is compared before its submenu is entered, and the first
// match wins. Started from mainMenu() it sees the application menu and Actions but not Game, whose
// items are reached through gameMenu(). Returns null when no title matches.
MenuItem* findItem(platform::Menu& menu, const std::string& title) {
    for (int i = 0; i < menu.itemCount(); ++i) {
        MenuItem* item = menu.itemAt(i);
        if (item->title() == title) return item;
        if (platform::Menu* sub = item->submenu())
            if (MenuItem* found = findItem(*sub, title)) return found;
    }
    return nullptr;
}

// Runs the event loop for a while (timers fire, posted events are delivered).
void spin(int ms) {
    // processEvents() returns as soon as nothing is pending, so one call could end long before the
    // time is up; the loop repeats it until `ms` have passed. The 5 ms cap keeps a steady stream
    // of events from holding one call much past the end.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs `check` on the modal message box once it is up, then presses its button.
void whenAlertIsUp(std::function<void(QMessageBox&)> check, int afterMs = 0) {
    // Call this before runAlert(), which blocks: the single shot then fires inside the alert's own
    // event loop. `check` is copied into the lambda because this function returns first; whatever
    // `check` holds by reference has to live until the alert has closed.
    QTimer::singleShot(afterMs, [check] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves this lambda only, not the test, and does so before the null box
        // is used.
        ASSERT_NE(box, nullptr) << "no alert is up";
        check(*box);
        // The click is what ends the modal run and lets the blocked runAlert() return. An ASSERT
        // failing inside `check` returns from `check` alone, so the click still follows and the
        // test does not hang.
        box->buttons().front()->click();
    });
}

// Takes events oldest first until takeNextInput() gives an empty optional, so the queue is empty
// afterwards and a second call returns just what arrived in between.
std::vector<InputEvent> drain(platform::GameWindow& w) {
    std::vector<InputEvent> out;
    while (auto e = w.takeNextInput()) out.push_back(*e);
    return out;
}

}  // namespace

TEST(QtToolkitMenu, MenuBarHoldsTheApplicationMenuAndFourActions) {
    QtToolkit tk;
    platform::Menu& bar = tk.mainMenu();
    ASSERT_EQ(bar.itemCount(), 2);
    EXPECT_EQ(bar.itemAt(0)->title(), "Tarnel");
    EXPECT_EQ(bar.itemAt(1)->title(), "Actions");
    // One past the last index gives null, so a caller can probe an index without asking for the
    // count first.
    EXPECT_EQ(bar.itemAt(2), nullptr);

    // Quit sits inside the application menu, so this also relies on findItem() going down into
    // submenus.
    MenuItem* quit = findItem(bar, "Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(tk.actionOf(quit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    platform::Menu* actions = bar.itemAt(1)->submenu();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->itemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Titles count from 1 and indexes from 0: itemAt(0) is "Action 1". The items start without
        // a key and get one later through setKeyEquivalent().
        EXPECT_EQ(actions->itemAt(i)->title(), "Action " + std::to_string(i + 1));
        EXPECT_EQ(actions->itemAt(i)->keyEquivalent(), "");
        EXPECT_EQ(actions->itemAt(i)->submenu(), nullptr);
    }
    // The wrappers are the menu bar's own actions; the Game menu stands between.
    const QList<QAction*> shown = tk.gameMainWindow()->menuBar()->actions();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0]->text(), "Tarnel");
    EXPECT_EQ(shown[1]->text(), "Game");
    // The two numberings differ: mainMenu() leaves out Game and Help, so its item 1 is the menu
    // bar's entry 2. Comparing the QMenu pointers shows that both lead to the same menu, which
    // equal titles would not prove.
    EXPECT_EQ(tk.actionOf(bar.itemAt(1))->menu(), shown[2]->menu());
    EXPECT_EQ(shown[3]->text(), "Help");
}

// About stands in the application menu before Quit; Help is last, How to Play on F1. Each
// reports its command, and the text window shows what it is given, shown again replaced.
TEST(QtToolkitMenu, AboutAndHowToPlayReportTheirCommandsAndTheTextWindowShowsTheText) {
    QtToolkit tk;
    std::vector<platform::HelpCommand> run;
    tk.onHelpCommand([&](platform::HelpCommand c) { run.push_back(c); });
    const QList<QAction*> bar = tk.gameMainWindow()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    const QList<QAction*> app = bar[0]->menu()->actions();
    ASSERT_EQ(app.size(), 2);
    EXPECT_EQ(app[0]->text(), "About Tarnel");
    EXPECT_EQ(app[1]->text(), "Quit");
    const QList<QAction*> help = bar[3]->menu()->actions();
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0]->text(), "How to Play");
    EXPECT_EQ(help[0]->shortcut(), QKeySequence(Qt::Key_F1));
    // Help is triggered before About, the reverse of their places in the bar, so the recorded
    // order shows that either item is tied to its own command.
    help[0]->trigger();
    app[0]->trigger();
    EXPECT_EQ(run, (std::vector{platform::HelpCommand::HowToPlay, platform::HelpCommand::About}));

    // The text window does not exist until the first showTextWindow(), so code that asks for it
    // earlier has to accept null.
    EXPECT_EQ(tk.textWindow(), nullptr);
    tk.showTextWindow("How to Play", "one\n  Space  two");
    ASSERT_NE(tk.textWindow(), nullptr);
    // showTextWindow() has already returned here with the window still up: unlike runAlert(), it
    // does not wait for the player.
    EXPECT_TRUE(tk.textWindow()->isVisible());
    EXPECT_FALSE(tk.textWindow()->isModal()) << "play goes on beside it";
    tk.showTextWindow("About Tarnel", "<b>three</b>");
    EXPECT_EQ(tk.textWindow()->windowTitle(), "About Tarnel");
    // The view is looked up by its object name, so renaming that object makes this lookup return
    // null.
    auto* text = tk.textWindow()->findChild<QPlainTextEdit*>("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), "<b>three</b>") << "shown as written, never as markup";
    EXPECT_TRUE(text->isReadOnly());
}

TEST(QtToolkitMenu, TheGameMenuRunsItsCommandsAndYieldsAKeyTheRuleSetTakes) {
    QtToolkit tk;
    std::vector<platform::GameCommand> run;
    tk.onGameCommand([&](platform::GameCommand c) { run.push_back(c); });
    platform::Menu& game = tk.gameMenu();
    // gameMenu() is indexed by the value of GameCommand, so the order of the enum and the order of
    // the items must stay in step. The submenus and separators of the real QMenu are not counted
    // here, which is why the QMenu itself has more entries.
    ASSERT_EQ(game.itemCount(), 12);
    MenuItem* restart = game.itemAt(static_cast<int>(platform::GameCommand::RestartBoard));
    EXPECT_EQ(restart->title(), "Restart This Board");
    tk.actionOf(restart)->trigger();
    tk.actionOf(game.itemAt(static_cast<int>(platform::GameCommand::Redo)))->trigger();
    // RestartBoard was triggered first and Redo second; the vector has to hold both, in that order
    // and with no repeats.
    EXPECT_EQ(run, (std::vector{platform::GameCommand::RestartBoard, platform::GameCommand::Redo}));

    // The setting's item carries a check mark, which the game sets.
    MenuItem* colours = game.itemAt(static_cast<int>(platform::GameCommand::ColourBlindPieces));
    EXPECT_EQ(colours->title(), "Colour-Blind Pieces");
    EXPECT_TRUE(tk.actionOf(colours)->isCheckable());
    EXPECT_FALSE(colours->isChecked());
    colours->setChecked(true);
    EXPECT_TRUE(tk.actionOf(colours)->isChecked());
    EXPECT_TRUE(colours->isChecked());
    // Emptied so that the next expectation covers this one trigger. setChecked() above went
    // through the wrapper and is not meant to count as a command chosen by the player.
    run.clear();
    tk.actionOf(colours)->trigger();
    EXPECT_EQ(run, std::vector{platform::GameCommand::ColourBlindPieces});

    // An "Actions" item given Ctrl+R keeps it; the Game item gets it back when it is let go.
    MenuItem* action = findItem(tk.mainMenu(), "Action 2");
    action->setKeyEquivalent("r", platform::kModifierCommand);
    // The whole list is checked, not just the primary shortcut: with two actions on the same
    // sequence Qt would treat the key as ambiguous and run neither.
    EXPECT_TRUE(tk.actionOf(restart)->shortcuts().isEmpty());
    EXPECT_EQ(tk.actionOf(action)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // An empty key with a zero mask takes the equivalent away, and that is the moment the Game
    // item regains its own.
    action->setKeyEquivalent("", 0);
    EXPECT_EQ(tk.actionOf(restart)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // Only the key it takes: Redo loses Ctrl+Y, keeps Ctrl+Shift+Z.
    action->setKeyEquivalent("y", platform::kModifierCommand);
    // The full list is compared because Redo has two sequences; shortcut() would show the first
    // one alone and miss a second that was lost or kept wrongly.
    EXPECT_EQ(tk.actionOf(game.itemAt(static_cast<int>(platform::GameCommand::Redo)))->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    tk.setStatusText("Zorede \u00b7 Board 7");
    EXPECT_EQ(tk.statusText(), "Zorede \u00b7 Board 7");
    // The label is found by its object name inside the status bar. Comparing its text as well as
    // statusText() shows that the UTF-8 string really reached the widget.
    auto* label = tk.gameMainWindow()->statusBar()->findChild<QLabel*>("statusLine");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("Zorede \u00b7 Board 7"));
    // A game named in a script written right to left: the line still reads left to right.
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd \u00b7 Board 7 \u00b7 nothing selected";
    tk.setStatusText(hebrew);
    EXPECT_EQ(tk.statusText(), hebrew);
    // Qt takes a string's direction from its first strongly directed character, and this one
    // begins with Hebrew. The label's text therefore cannot be the bare string, while statusText()
    // still returns exactly what was set. Read the status from statusText(), not from the label.
    EXPECT_FALSE(label->text().isRightToLeft());
}

TEST(QtToolkitMenu, BoardIsASubmenuBeforeChooseGameWithTheSizeInUseChecked) {
    QtToolkit tk;
    std::vector<size_t> chosen;
    tk.onBoardSize([&](size_t i) { chosen.push_back(i); });
    // These are positions in the QMenu, where submenus and separators count too, so they do not
    // match the GameCommand values that gameMenu() is indexed by.
    const QList<QAction*> items = tk.gameMainWindow()->menuBar()->actions()[1]->menu()->actions();
    QMenu* sizes = items[5]->menu();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(items[5]->text(), "Board");
    EXPECT_EQ(
        items[6],
        tk.actionOf(tk.gameMenu().itemAt(static_cast<int>(platform::GameCommand::ChooseGame))));
    // The submenu stays disabled until setBoardSizes() has supplied a list.
    EXPECT_FALSE(sizes->isEnabled());
    // The arguments are the titles, the index to check and whether the player may choose. Index 1
    // puts the mark on "Standard".
    tk.setBoardSizes({"Small", "Standard", "Custom\u2026"}, 1, true);
    EXPECT_TRUE(sizes->isEnabled());
    ASSERT_EQ(sizes->actions().size(), 3);
    EXPECT_FALSE(sizes->actions()[0]->isChecked());
    EXPECT_TRUE(sizes->actions()[1]->isChecked());
    // The callback gets the position in the list just set, 2 for the last entry, and not its
    // title.
    sizes->actions()[2]->trigger();
    EXPECT_EQ(chosen, std::vector<size_t>{2});
    // A second call replaces the list: two entries remain, not five. With `false` the submenu is
    // disabled but still filled, and the size in use keeps its check mark.
    tk.setBoardSizes({"Small", "Standard"}, 0, false);
    EXPECT_FALSE(sizes->isEnabled());
    EXPECT_TRUE(sizes->actions()[0]->isChecked());
    EXPECT_EQ(sizes->actions().size(), 2);
}

TEST(QtToolkitMenu, TheCustomBoardDialogAsksForThreeValuesWithinTheirBounds) {
    QtToolkit tk;
    // Answered from inside its modal run: the values typed past the bounds are held at them.
    auto answer = [&](bool accept, std::vector<int> typed) {
        // The timer is set before runBoardSizeDialog() blocks and fires 20 ms later inside the
        // dialog's event loop. `accept` and `typed` are captured by value, so the lambda does not
        // depend on the parameters of `answer`.
        QTimer::singleShot(20, [&tk, accept, typed] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no dialog came up";
                return;
            }
            EXPECT_EQ(tk.modalDepth(), 1) << "inside the modal guard";
            // The boxes are matched to the three values by the order in which Qt lists the
            // children. The check of the starting values 12, 10, 5 confirms that order before
            // anything is typed.
            const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
            EXPECT_EQ(boxes.size(), 3);
            std::vector<int> start;
            for (QSpinBox* box : boxes) start.push_back(box->value());
            EXPECT_EQ(start, (std::vector<int>{12, 10, 5}));
            // Bounded by both counts, so a dialog with fewer boxes than expected fails the size
            // check above without an index running past the end.
            for (int i = 0; i < boxes.size() && i < static_cast<int>(typed.size()); ++i) {
                // Without the selection the digits would be inserted beside the starting value,
                // turning 12 into something like 3012 instead of 30.
                boxes[i]->selectAll();
                QTest::keyClicks(boxes[i], QString::number(typed[i]));
                // Commits the typed text to the box's value at once; otherwise that could wait
                // until the box loses focus or Return is pressed.
                boxes[i]->interpretText();
            }
            // done() ends the modal run. Accepted makes runBoardSizeDialog() return the three
            // values, Rejected makes it return an empty optional whatever was typed.
            dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        // The three arrays are the starting values, the lower bounds and the upper bounds,
        // position by position: the third value may run from 2 to 10.
        return tk.runBoardSizeDialog({12, 10, 5}, {2, 2, 2}, {255, 255, 10});
    };
    EXPECT_EQ(answer(true, {30, 7, 9}), (std::array<int, 3>{30, 7, 9}));
    EXPECT_EQ(answer(false, {30, 7, 9}), std::nullopt);
    // 999 is above 255, 1 is below 2 and 11 is above 10. The checks below ask only for the bound,
    // not for an exact value, because a spin box may refuse a digit as it is typed: 999 could end
    // as 99 or as 255, and both are within range.
    const std::optional<std::array<int, 3>> held = answer(true, {999, 1, 11});
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(held);
    EXPECT_LE((*held)[0], 255);
    EXPECT_GE((*held)[1], 2);
    EXPECT_LE((*held)[2], 10);
}

TEST(QtToolkitMenu, OtherGamesIsASubmenuBeforeOpenRulesFileWhoseItemsCallBackWithTheirIndex) {
    QtToolkit tk;
    std::vector<size_t> chosen;
    tk.onOtherGame([&](size_t i) { chosen.push_back(i); });
    QMenu* game = tk.gameMainWindow()->menuBar()->actions()[1]->menu();
    const QList<QAction*> items = game->actions();
    // Fatal, since the fixed positions 7 and 8 used below depend on this layout. Adding a Game
    // entry means adjusting this count and the positions here and in the Board test.
    ASSERT_EQ(items.size(), 16) << "the commands, then a separator and the three settings";
    QMenu* others = items[7]->menu();
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(items[7]->text(), "Other Games");
    EXPECT_EQ(
        items[8],
        tk.actionOf(tk.gameMenu().itemAt(static_cast<int>(platform::GameCommand::OpenRulesFile))));
    EXPECT_FALSE(others->isEnabled()) << "nothing listed yet";

    tk.setOtherGames({"Zorede", "Salt & Pepper", "Drift"});
    EXPECT_TRUE(others->isEnabled());
    ASSERT_EQ(others->actions().size(), 3);
    EXPECT_EQ(others->actions()[1]->text(), "Salt && Pepper") << "an ampersand is no mnemonic";
    // The last entry is triggered before the first, so the expected {2, 0} can come only from the
    // index of the item, not from a running count.
    others->actions()[2]->trigger();
    others->actions()[0]->trigger();
    EXPECT_EQ(chosen, (std::vector<size_t>{2, 0}));
    // Listed again: the old items go.
    tk.setOtherGames({"Triads"});
    ASSERT_EQ(others->actions().size(), 1);
    others->actions()[0]->trigger();
    EXPECT_EQ(chosen.back(), 0u);
}

TEST(QtToolkitMenu, ItemsChangeTitleKeyAndStateAsTheGameAsks) {
    QtToolkit tk;
    MenuItem* item = findItem(tk.mainMenu(), "Action 1");
    ASSERT_NE(item, nullptr);
    // The same QAction is read through the whole test, so the changes below must alter it in place
    // and not put a new one in the menu.
    QAction* a = tk.actionOf(item);

    item->setKeyEquivalent(" ", 0);
    // The key was set before the title, so setTitle() has to build the text anew from both parts.
    // Qt draws what follows a tab in the shortcut column, hence "Remove Selection", a tab and
    // "Space"; title() still returns the title without the key.
    item->setTitle("Remove Selection");
    EXPECT_EQ(item->title(), "Remove Selection");
    EXPECT_EQ(item->keyEquivalent(), " ");
    EXPECT_EQ(item->keyEquivalentModifierMask(), 0u);
    // Shown beside the title, but not a shortcut: the bare key belongs to the game window.
    EXPECT_EQ(a->text(), "Remove Selection\tSpace");
    EXPECT_TRUE(a->shortcut().isEmpty());

    item->setKeyEquivalent("r", platform::kModifierCommand);
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // Once the key has a modifier it is a real shortcut, which Qt shows by itself, so the tab and
    // key name must leave the text or the key would appear twice.
    EXPECT_EQ(a->text(), "Remove Selection");

    // Titles are text, not mnemonics.
    item->setTitle("Salt & Pepper");
    EXPECT_EQ(item->title(), "Salt & Pepper");
    // Qt reads a single ampersand as the mark of a mnemonic, so the wrapper doubles it for the
    // action and title() gives back the single one.
    EXPECT_EQ(a->text(), "Salt && Pepper");

    item->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(a->isEnabled());
    // An item that holds a submenu is switched through the same wrapper call as a plain one.
    MenuItem* actions = tk.mainMenu().itemAt(1);
    actions->setEnabled(false);
    EXPECT_FALSE(tk.actionOf(actions)->isEnabled());
    actions->setEnabled(true);
    EXPECT_TRUE(actions->isEnabled());
}

TEST(QtToolkitMenu, ChoosingAnActionsItemCallsBackWithThatItem) {
    QtToolkit tk(withoutOpenGL());
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    std::vector<MenuItem*> chosen;
    // Starts as true so that the first expectation passes only if the callback has run and stored
    // false.
    bool fromKeyboard = true;
    tk.onMenuAction([&](MenuItem* item) {
        chosen.push_back(item);
        fromKeyboard = w->currentEventIsKeyDown();
    });
    MenuItem* item = findItem(tk.mainMenu(), "Action 3");
    // trigger() comes from no key event, so currentEventIsKeyDown() has to be false while the
    // callback runs.
    tk.actionOf(item)->trigger();  // as with the mouse
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], item);
    EXPECT_FALSE(fromKeyboard);

    // Chosen with the keyboard inside the open menu (Down, Return): it runs as a click does,
    // not as a key equivalent that the input poll handles.
    QMenu* menu = tk.actionOf(tk.mainMenu().itemAt(1))->menu();
    ASSERT_NE(menu, nullptr);
    // popup() shows the menu and returns, where exec() would block; the keys below can then be
    // sent from here.
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Down moves the highlight from nothing to the first entry and Return chooses it, which is why
    // "Action 1" is expected next.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], findItem(tk.mainMenu(), "Action 1"));
    EXPECT_FALSE(fromKeyboard);
    EXPECT_TRUE(drain(*w).empty()) << "no key reached the game";

    // The Quit item is not an action of the game.
    int quits = 0;
    tk.onQuit([&] { ++quits; });
    // Quit reports through onQuit() and not through onMenuAction(), so `chosen` stays at two.
    tk.actionOf(findItem(tk.mainMenu(), "Quit"))->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST(QtToolkitMenu, KeyEquivalentsActOnceThroughTheInputQueue) {
    QtToolkit tk(withoutOpenGL());
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    w->makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.gameMainWindow()));
    // Qt matches a window's shortcuts only while that window is active, so the main window is made
    // active and the keyboard is then asked for on the OpenGL window. The short wait lets the
    // activation events arrive.
    QApplication::setActiveWindow(tk.gameMainWindow());
    tk.glWindow()->requestActivate();
    QTest::qWait(20);

    int runs = 0, runsFromKeyboard = 0;
    // Two counters separate whether the item ran from whether it ran during a key press, which the
    // game needs to know to avoid acting twice on one key.
    tk.onMenuAction([&](MenuItem*) {
        ++runs;
        if (w->currentEventIsKeyDown()) ++runsFromKeyboard;
    });
    MenuItem* remove = findItem(tk.mainMenu(), "Action 1");
    remove->setKeyEquivalent(" ", 0);
    MenuItem* rotate = findItem(tk.mainMenu(), "Action 2");
    rotate->setKeyEquivalent("r", platform::kModifierCommand);

    // The bare key: the game window gets it, the item does not run.
    QTest::keyClick(tk.glWindow(), Qt::Key_Space);
    std::vector<InputEvent> got = drain(*w);
    // keyClick() sends a press and a release, and one event is queued: the release of a key leaves
    // no trace in the queue.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, InputEvent::KeyDown);
    EXPECT_EQ(got[0].keyCode, platform::kKeyCodeSpace);
    EXPECT_EQ(got[0].characters, " ");
    EXPECT_EQ(runs, 0);

    // A key with modifiers is the item's shortcut: the item runs knowing it came from the
    // keyboard (the game ignores it then), and the key still reaches the queue once.
    QTest::keyClick(tk.glWindow(), Qt::Key_R, Qt::ControlModifier);
    got = drain(*w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].characters, "r");
    EXPECT_EQ(got[0].keyCode, 15);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(runsFromKeyboard, 1);
    // The flag describes the key being handled while the callback runs. Afterwards it is false
    // again, even though a KeyDown has just been taken from the queue.
    EXPECT_FALSE(w->currentEventIsKeyDown());
}

TEST(QtToolkitAlert, ShowsTheTextLiterallyWithOneButton) {
    QtToolkit tk;
    // Tags, a link, a percent sign, quotes and a double space: each would be changed or swallowed
    // if the text were taken as rich text or as a format string.
    const std::string text = "<b>No more moves!</b>  100% & \"%d\" <a href='x'>x</a>";
    bool seen = false;
    whenAlertIsUp([&](QMessageBox& box) {
        seen = true;
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text().toStdString(), text);
        // The title is a single space and must arrive as one, neither trimmed nor replaced.
        EXPECT_EQ(box.windowTitle().toStdString(), " ");
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), "Sweet!");
        EXPECT_EQ(tk.modalDepth(), 1);
    });
    // Blocks until the single shot set up above has clicked the button, so that helper has to be
    // called first.
    tk.runAlert(" ", text, "Sweet!");
    // The expectations inside the lambda count for nothing if it never ran; this shows that it
    // did.
    EXPECT_TRUE(seen);
    EXPECT_EQ(tk.modalDepth(), 0);
}

TEST(QtToolkitAlert, GameTimersStandStillWhileAnAlertIsUp) {
    QtToolkit tk;
    int fast = 0, slow = 0;
    // Intervals are in seconds, so these are 1 ms and 33 ms timers.
    auto fastTimer = tk.scheduleRepeatingTimer(0.001, [&](platform::Timer&) { ++fast; });
    auto slowTimer = tk.scheduleRepeatingTimer(0.033, [&](platform::Timer&) { ++slow; });
    auto dropped = tk.scheduleRepeatingTimer(0.001, [](platform::Timer&) {});
    spin(50);
    EXPECT_GT(fast, 0);

    int fastAtStart = -1, slowAtStart = -1, bornDuringAlert = 0;
    std::unique_ptr<platform::Timer> born;
    // A plain QTimer is not one of the toolkit's timers, so it keeps running during the alert. At
    // 20 ms it notes the counts and also changes the set of timers while they are held: one is
    // invalidated and one is created.
    QTimer::singleShot(20, [&] {
        fastAtStart = fast;
        slowAtStart = slow;
        dropped->invalidate();  // stays stopped after the alert
        born = tk.scheduleRepeatingTimer(0.001, [&](platform::Timer&) { ++bornDuringAlert; });
    });
    // The check comes 100 ms after the counts were noted, time enough for a running 1 ms timer to
    // fire many times. Equal counts therefore mean the timers are really held, and a timer created
    // during the alert is held from the start.
    whenAlertIsUp(
        [&](QMessageBox&) {
            EXPECT_EQ(fast, fastAtStart);
            EXPECT_EQ(slow, slowAtStart);
            EXPECT_EQ(bornDuringAlert, 0);
        },
        120);
    tk.runAlert("Title", "Message", "OK");
    // The start value of -1 shows whether the 20 ms callback ran at all; without it the
    // comparisons above would have nothing to compare with.
    ASSERT_GE(fastAtStart, 0) << "the alert closed before the check ran";

    const int fastAfter = fast;
    spin(60);
    EXPECT_GT(fast, fastAfter) << "timers run again after the alert";
    // The timer created during the alert has to begin once the alert is gone, without being
    // scheduled again.
    EXPECT_GT(bornDuringAlert, 0);
    EXPECT_FALSE(dropped->isValid());
}

TEST(QtToolkitAlert, OpenPanelRunsUnderTheSameGuard) {
    QtToolkit tk;
    int fired = 0;
    auto t = tk.scheduleRepeatingTimer(0.001, [&](platform::Timer&) { ++fired; });
    // A name outside ASCII: what comes back are the file's own bytes.
    char folder[] = "/tmp/tarnel_panel.XXXXXX";
    // mkdtemp() writes the real name over the X characters in place, so `folder` is a writable
    // array and holds the final path from here on.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string chosen = std::string(folder) + "/Gemstone caf\xc3\xa9.png";
    std::ofstream(chosen) << "x";
    // The panel works with QString while the toolkit returns raw bytes; decodeName() applies Qt's
    // own file name encoding so that both name the same file.
    const QString typed = QFile::decodeName(QByteArray::fromStdString(chosen));
    // The two start values differ on purpose: if the poll never reached the panel, the later
    // comparison fails instead of finding two equal defaults.
    int firedAtOpen = -1, firedAtClose = -2;
    // Waits for the panel rather than for fixed delays, so a loaded machine only makes it slower.
    // Once the panel is up, the file's path is typed into the name field, as a player does
    // (again whenever a folder listing that finishes late replaces it; selectFile() leaves the
    // field alone while it has the focus), and the panel is closed only once it would return
    // that file, or at once when cancelling. done() closes it whatever it thinks of the choice.
    auto answer = [&](bool accept) {
        auto* poll = new QTimer;
        // The clocks are shared pointers because the connected lambda outlives this call and has
        // to start and read the same clock on every tick. `accept` is copied for the same reason,
        // while the test's own locals are held by reference and live until the end.
        auto upFor = std::make_shared<QElapsedTimer>();
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&, poll, upFor, waited, accept] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // No panel yet, so the next tick looks again. After 30 seconds the poll records a
            // failure and removes itself.
            if (!dialog) {
                if (waited->elapsed() > 30000) {
                    ADD_FAILURE() << "no open panel came up";
                    poll->deleteLater();
                }
                return;
            }
            // The first tick that sees the panel starts its clock and notes the timer count, so
            // the later comparison covers only the time the panel was up.
            if (!upFor->isValid()) {
                upFor->start();
                firedAtOpen = fired;
            }
            // Twenty seconds up without the choice taking: closed all the same, so that the
            // expectations below fail rather than the test hanging.
            const bool late = upFor->elapsed() > 20000;
            // When accepting, ticks repeat until the panel itself reports the typed file as its
            // selection; a cancelled run skips this and waits only for the 100 ms below.
            if (accept && !late && dialog->selectedFiles() != QStringList{typed}) {
                if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit"))
                    field->setText(typed);
                return;
            }
            // Up long enough for a running 1 ms timer to have fired many times.
            if (upFor->elapsed() < 100) return;
            // Read before the panel closes, since the game timer may fire again as soon as the
            // modal run is over.
            firedAtClose = fired;
            EXPECT_EQ(tk.modalDepth(), 1);
            poll->deleteLater();
            // QFileDialog declares done() as protected, but it is public in QDialog, so the call
            // goes through the base class. It is virtual, and QFileDialog's own version still
            // runs.
            static_cast<QDialog*>(dialog)->done(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        poll->start();
    };
    // The poll has to be started before runOpenPanel(), which does not return until the panel is
    // closed.
    answer(true);
    EXPECT_EQ(tk.runOpenPanel(), chosen);
    // Compared before the second answer, which overwrites both counts.
    EXPECT_EQ(firedAtOpen, firedAtClose) << "the timer stood still while the panel was up";
    answer(false);
    EXPECT_EQ(tk.runOpenPanel(), std::nullopt);
    EXPECT_EQ(tk.modalDepth(), 0);
    std::filesystem::remove_all(folder);
}

TEST(QtToolkitTimer, InvalidatedTimersNeverFireAgain) {
    QtToolkit tk;
    int fired = 0, selfStopping = 0;
    auto t = tk.scheduleRepeatingTimer(0.001, [&](platform::Timer&) { ++fired; });
    // The interval is reported in seconds, as it was given.
    EXPECT_DOUBLE_EQ(t->interval(), 0.001);
    spin(30);
    ASSERT_GT(fired, 0);
    t->invalidate();
    EXPECT_FALSE(t->isValid());
    const int at = fired;
    spin(30);
    EXPECT_EQ(fired, at);

    // A callback that drops its own handle (as the escape restart does with a screen's timer).
    std::unique_ptr<platform::Timer> own;
    // The lambda reaches the handle by reference, since it is assigned only when scheduling
    // returns. `self` is still read after own.reset(), so the object handed to a callback has to
    // stay alive until that callback returns, even when its handle is gone. The count of one shows
    // that no further tick follows.
    own = tk.scheduleRepeatingTimer(0.001, [&](platform::Timer& self) {
        ++selfStopping;
        EXPECT_TRUE(self.isValid());
        own.reset();
        EXPECT_FALSE(self.isValid());
    });
    spin(30);
    EXPECT_EQ(selfStopping, 1);

    // Destroying the handle stops it too.
    int scoped = 0;
    {
        // The handle goes out of scope before the event loop runs again, so not even the first
        // tick may arrive.
        auto s = tk.scheduleRepeatingTimer(0.001, [&](platform::Timer&) { ++scoped; });
    }
    spin(20);
    EXPECT_EQ(scoped, 0);
}

TEST(QtToolkitInput, EveryPressReleaseAndKeyIsQueuedInOrder) {
    QtToolkit tk(withoutOpenGL());
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    QWindow* gl = tk.glWindow();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->width(), 1024);
    EXPECT_EQ(gl->height(), 768);
    int arrivals = 0;
    // Called once for an event that enters the queue and not for one that is dropped, so
    // `arrivals` has to equal the number of events drained.
    w->setInputListener([&] { ++arrivals; });

    auto mouse = [&](QEvent::Type type, Qt::MouseButton button, QPointF at) {
        // The third argument is the position on the screen. The one after the button is the set of
        // buttons still held, which is why a release passes NoButton.
        QMouseEvent e(type, at, gl->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        // sendEvent() delivers at once, so the event may live on the stack and the queue is filled
        // in the order of the calls.
        QCoreApplication::sendEvent(gl, &e);
    };
    auto key = [&](int k, const QString& text, bool repeat = false,
                   Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods, text, repeat);
        QCoreApplication::sendEvent(gl, &e);
    };

    // A click and a key, all before anyone polls.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {100.5, 20});
    // Qt counts y from the top and the game from the bottom: in a window 768 high, 20 becomes 748
    // and 767 becomes 1. The half pixel in x is kept.
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {101, 767});
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {5, 5});  // not the game's
    key(Qt::Key_Space, " ");
    key(Qt::Key_Space, " ", /*repeat=*/true);          // held down: still one press
    key(Qt::Key_Shift, "", false, Qt::ShiftModifier);  // a modifier alone is no press
    key(Qt::Key_Escape, "\x1b");
    key(Qt::Key_Return, "\r");
    key(Qt::Key_A, "a");
    // Key and text are carried separately: the code follows the key, 14 for E, and the characters
    // follow the text that was typed.
    key(Qt::Key_E, QString::fromUtf8("\xc3\xa9"));  // text as typed, UTF-8
    key(Qt::Key_F13, "");                           // no code of its own

    EXPECT_TRUE(w->hasPendingInput());
    const std::vector<InputEvent> got = drain(*w);
    EXPECT_FALSE(w->hasPendingInput());
    EXPECT_EQ(arrivals, static_cast<int>(got.size()));

    struct Want {
        uint32_t type;
        uint16_t code;
        std::string chars;
        float x, y;
    };
    // Eight of the eleven events sent are expected; the right button, the repeated space and the
    // lone Shift are dropped. Code 0 appears on two keys, as the real code of A and as the value
    // for a key without one, so only the characters tell them apart.
    const Want want[] = {
        {InputEvent::LeftMouseDown, 0, "", 100.5f, 748.0f},
        {InputEvent::LeftMouseUp, 0, "", 101.0f, 1.0f},
        {InputEvent::KeyDown, 49, " ", 0, 0},
        {InputEvent::KeyDown, 53, "\x1b", 0, 0},
        {InputEvent::KeyDown, 36, "\r", 0, 0},
        {InputEvent::KeyDown, 0, "a", 0, 0},
        {InputEvent::KeyDown, 14, "\xc3\xa9", 0, 0},
        {InputEvent::KeyDown, 0, "", 0, 0},
    };
    // Fatal, because the loop uses the same index for both lists.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].keyCode, want[i].code);
        EXPECT_EQ(got[i].characters, want[i].chars);
        // Positions are compared for mouse events alone; a key's x and y are left unchecked.
        if (want[i].type != InputEvent::KeyDown) {
            EXPECT_FLOAT_EQ(got[i].x, want[i].x);
            EXPECT_FLOAT_EQ(got[i].y, want[i].y);
        }
    }
}

TEST(QtToolkitInput, KeyCodesTheGameComparesAndShiftedSymbols) {
    QtToolkit tk(withoutOpenGL());
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    // A shifted symbol has the code of the key it is printed on: 1 and the exclamation mark both
    // give 18, slash and question mark both give 44. Return and the keypad's Enter stay distinct,
    // 36 and 76.
    const struct {
        int key;
        uint16_t code;
    } table[] = {{Qt::Key_Escape, 53},  {Qt::Key_Space, 49},  {Qt::Key_Return, 36},
                 {Qt::Key_Enter, 76},   {Qt::Key_Tab, 48},    {Qt::Key_Backspace, 51},
                 {Qt::Key_1, 18},       {Qt::Key_Exclam, 18}, {Qt::Key_Z, 6},
                 {Qt::Key_Left, 123},   {Qt::Key_Up, 126},    {Qt::Key_Slash, 44},
                 {Qt::Key_Question, 44}};
    for (const auto& row : table) {
        // The text is "x" on every row, so the code can come only from the Qt key.
        QKeyEvent e(QEvent::KeyPress, row.key, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(tk.glWindow(), &e);
        auto got = w->takeNextInput();
        // One event is sent and taken per row, so a key that was not queued is reported under its
        // own number and cannot shift the rows after it.
        ASSERT_TRUE(got.has_value()) << row.key;
        EXPECT_EQ(got->keyCode, row.code) << "Qt key " << std::hex << row.key;
    }
}

TEST(QtToolkitWindow, GameWindowIsFixedTitledAndHiddenUntilShown) {
    QtToolkit tk;
    QMainWindow* main = tk.gameMainWindow();
    EXPECT_EQ(main->windowTitle(), "Tarnel");
    EXPECT_FALSE(main->isVisible());
    // Built with default options, which require OpenGL, so null is a possible answer here and the
    // rest of the test is skipped.
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    if (!w) {
        // No display, so no OpenGL: the game cannot be drawn, and says so by a null window.
        EXPECT_EQ(tk.glContext(), nullptr);
        GTEST_SKIP() << "no OpenGL here";
    }
    EXPECT_TRUE(w->glView().makeCurrent());
    w->makeKeyAndOrderFront();
    EXPECT_TRUE(w->isVisible());
    // The size asked for is that of the drawing area; the menu bar and status bar come on top of
    // it. Equal minimum and maximum sizes are what stop the player from resizing the window.
    EXPECT_EQ(main->centralWidget()->size(), QSize(1024, 768));
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    w->orderOut();
    EXPECT_FALSE(w->isVisible());
}

TEST(QtToolkitWindow, WithoutOpenGLTheViewDrawsNothing) {
    QtToolkit tk(withoutOpenGL());
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    if (tk.glContext()) GTEST_SKIP() << "this machine has OpenGL without a display";
    EXPECT_FALSE(w->glView().makeCurrent());
    // With no context a flush still counts as a frame presented, but no buffer is swapped: one
    // frame against zero swaps. Use swapsMade() to learn whether anything reached the screen.
    w->glView().flushBuffer();
    EXPECT_EQ(w->glView().framesPresented(), 1u);
    EXPECT_EQ(tk.swapsMade(), 0u);
    // A second call hands back the existing window, so callers share one pointer.
    EXPECT_EQ(tk.createGameWindow(1024, 768), w) << "one game window";
}

TEST(QtToolkitSelection, ListDescriptionAndStart) {
    QtToolkit tk;
    platform::SelectionWindow& sel = tk.selectionWindow();
    auto* my = dynamic_cast<platform::MyWindow*>(tk.selectionWidget());
    ASSERT_NE(my, nullptr);
    EXPECT_EQ(my->windowTitle(), "Tarnel");

    int selects = 0, starts = 0;
    sel.onSelect([&] { ++selects; });
    sel.onStart([&] { ++starts; });
    sel.removeAllItems();
    sel.addItem("None");
    sel.addItem("Zorede");
    EXPECT_EQ(sel.itemTitles(), (std::vector<std::string>{"None", "Zorede"}));
    // The first item added becomes the selected one without a call to onSelect(): `selects` is
    // still zero until the choice below.
    EXPECT_EQ(sel.titleOfSelectedItem(), "None");

    // setCurrentIndex() does not send activated(), which Qt keeps for the user's own choice, so
    // the test sends it. The count of one shows that a change made by code is not taken for the
    // player's.
    my->gameList()->setCurrentIndex(1);
    emit my->gameList()->activated(1);  // what the player's choice sends
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(sel.titleOfSelectedItem(), "Zorede");

    // Before any choice the view holds the hint; a game without a description then shows an
    // empty view, not the hint to choose one.
    EXPECT_FALSE(my->descriptionView()->placeholderText().isEmpty());
    sel.setDescription("");
    EXPECT_TRUE(my->descriptionView()->placeholderText().isEmpty());
    EXPECT_TRUE(my->descriptionView()->toPlainText().isEmpty());

    // Holds a tag, an entity and a line break; rich text would drop the tags and turn the entity
    // into an ampersand, and the round trip would no longer match.
    const std::string text = "Select <b>any</b> number &amp; of regions.\nSecond line.";
    sel.setDescription(text);
    EXPECT_EQ(sel.description(), text);
    EXPECT_EQ(my->descriptionView()->toPlainText().toStdString(), text);
    EXPECT_TRUE(my->descriptionView()->isReadOnly());
    // A new description replaces the old one and is not appended to it.
    sel.setDescription("Short.");
    EXPECT_EQ(sel.description(), "Short.");

    my->startButton()->click();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(my->startButton()->text(), "Start");
    sel.removeAllItems();
    EXPECT_TRUE(sel.itemTitles().empty());
}

// Keys reach the window as Qt delivers them: to the control with the keyboard, and from there to
// the window when the control leaves them. Each key says so once, whichever control took it.
TEST(QtToolkitSelection, EveryKeySaysSoOnceAndOnlyReturnStarts) {
    QtToolkit tk;
    auto* my = dynamic_cast<platform::MyWindow*>(tk.selectionWidget());
    ASSERT_NE(my, nullptr);
    int selects = 0, starts = 0;
    tk.selectionWindow().onSelect([&] { ++selects; });
    tk.selectionWindow().onStart([&] { ++starts; });
    tk.selectionWindow().addItem("None");
    tk.selectionWindow().addItem("Zorede");
    tk.selectionWindow().show();
    // Focus can be given to a control only in an active window, and the cases below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(my));

    // `starts` is how many starts this one press should cause, compared with the change in the
    // running total and not with the total itself.
    struct Case {
        QWidget* focus;
        int key;
        const char* text;
        int starts;
    };
    const Case cases[] = {
        {my->gameList(), Qt::Key_A, "a", 0},      // no game by that letter
        {my->gameList(), Qt::Key_Escape, "", 0},  // does not close the window
        {my->gameList(), Qt::Key_F5, "", 0},
        {my->descriptionView(), Qt::Key_X, "x", 0},
        {my->descriptionView(), Qt::Key_Down, "", 0},
        {my->startButton(), Qt::Key_B, "b", 0},
        {my->gameList(), Qt::Key_Return, "\r", 1},
        {my->descriptionView(), Qt::Key_Return, "\r", 1},
        {my->startButton(), Qt::Key_Enter, "\r", 1},
        {my->gameList(), Qt::Key_Enter, "\r", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus->metaObject()->className()) + " " + std::to_string(c.key));
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        const int startsBefore = starts;
        // The line for a key goes to standard output, so it is captured afresh for every case.
        testing::internal::CaptureStdout();
        QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(QApplication::focusWidget(), &e);
        // Shift is sent after the key and must print nothing. The exact comparison below therefore
        // catches a second line, whether it came from Shift or from both the control and the
        // window reporting one key.
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &shift);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "key down event occurred.\n");
        EXPECT_EQ(starts - startsBefore, c.starts);
    }
    // None of these keys may move the selection: the letters match no title, and Down went to the
    // description and not to the list.
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(tk.selectionWindow().titleOfSelectedItem(), "None");
    EXPECT_TRUE(my->isVisible());
}

// The window from the keyboard: the list has it whenever the window opens, Down and Up choose
// there, and Tab goes round the list, the description and Start (Shift+Tab back).
TEST(QtToolkitSelection, TheKeyboardChoosesAndTabGoesRound) {
    QtToolkit tk;
    auto* my = dynamic_cast<platform::MyWindow*>(tk.selectionWidget());
    ASSERT_NE(my, nullptr);
    int selects = 0, starts = 0;
    tk.selectionWindow().onSelect([&] { ++selects; });
    tk.selectionWindow().onStart([&] { ++starts; });
    tk.selectionWindow().addItem("None");
    tk.selectionWindow().addItem("Zorede");
    // Looks up the focused control at the time of the press, so keys follow the focus as Tab moves
    // it.
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), m);
    };
    // Keeps the lines printed for the keys out of the test's output; the text is thrown away at
    // the end.
    testing::internal::CaptureStdout();
    // At the end of the first pass Start has the focus, so the second opening shows that show()
    // gives it back to the list.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "opened again");
        tk.selectionWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(my));
        EXPECT_EQ(QApplication::focusWidget(), my->gameList());
        if (opening == 0) {
            key(Qt::Key_Down);
            EXPECT_EQ(tk.selectionWindow().titleOfSelectedItem(), "Zorede");
            key(Qt::Key_Up);
            EXPECT_EQ(tk.selectionWindow().titleOfSelectedItem(), "None");
            key(Qt::Key_Down);
            // Down, Up and Down again make three choices and leave "Zorede" selected. Unlike
            // setCurrentIndex(), keys on the list count as the player's choice.
            EXPECT_EQ(selects, 3) << "each choice is the player's";
        }
        // Starts after the list and ends on it, so three Tabs make a full circle and the Shift+Tab
        // below begins from the list.
        const QWidget* const round[] = {my->descriptionView(), my->startButton(), my->gameList()};
        for (const QWidget* next : round) {
            key(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), my->startButton());
        key(Qt::Key_Space);  // the focused Start pressed
        // One press of Start per opening, hence 1 after the first pass and 2 after the second.
        EXPECT_EQ(starts, opening + 1);
        tk.selectionWindow().close();
    }
    testing::internal::GetCapturedStdout();
    // Closing and reopening the window keeps the player's choice.
    EXPECT_EQ(tk.selectionWindow().titleOfSelectedItem(), "Zorede");
}

TEST(QtToolkitSelection, ClosedByThePlayerQuitsClosedToStartDoesNot) {
    {
        QtToolkit tk;
        int quits = 0;
        tk.onQuit([&] { ++quits; });
        tk.selectionWidget()->show();
        // Closing through SelectionWindow is the program's own doing and must not report a quit,
        // while close() on the widget below stands for the player's close button. Code that starts
        // a game has to use the first.
        tk.selectionWindow().close();  // a game starts
        EXPECT_FALSE(tk.selectionWindow().isVisible());
        EXPECT_EQ(quits, 0);
    }
    {
        // A new toolkit, so that the close above cannot affect this count.
        QtToolkit tk;
        int quits = 0;
        tk.onQuit([&] { ++quits; });
        tk.selectionWidget()->show();
        tk.selectionWidget()->close();  // the player closes it
        EXPECT_EQ(quits, 1);
    }
}

TEST(QtToolkitFiles, FolderResourcesAndFiles) {
    QtToolkit tk;
    EXPECT_EQ(tk.applicationFolder(), platform::filesFolder().path);
    if (!platform::filesInXdgData()) {
        EXPECT_EQ(tk.applicationFolder(), QCoreApplication::applicationDirPath().toStdString());
    }
    // The ":/" prefix is Qt's resource system, whose files are read like any others. A name is
    // given back only if that resource exists with that extension; otherwise the path is empty.
    EXPECT_EQ(tk.resourcePath("Zorede", "dxf"), ":/Zorede.dxf");
    EXPECT_EQ(tk.resourcePath("Nebula", "png"), ":/Nebula.png");
    EXPECT_EQ(tk.resourcePath("Nebula", "jpg"), "");
    EXPECT_EQ(tk.resourcePath("Missing", "dxf"), "");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tk.readFile(":/Nebula.png", bytes));
    // Fatal, since the next line reads bytes 1 to 3. In the PNG format these hold the letters
    // "PNG", after a first byte that is not a letter.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_TRUE(tk.fileExists(":/Zorede.dxf"));
    // An empty path, which is what resourcePath() returns for a missing resource, counts as no
    // file, so its result can be passed straight on.
    EXPECT_FALSE(tk.fileExists(""));
    EXPECT_FALSE(tk.fileExists("/no/such/file"));
    EXPECT_FALSE(tk.readFile("/no/such/file", bytes));
}

TEST(QtToolkitDates, LocalTimeWithEnglishMonthNames) {
    QtToolkit tk;
    const QDateTime local(QDate(2026, 12, 18), QTime(16, 5, 42));
    // Milliseconds divided by 1000 give seconds since the epoch. The moment is built from local
    // time and formatted back to local time, so the expected text is the same in any time zone.
    const plist::Date d{static_cast<double>(local.toMSecsSinceEpoch()) / 1000.0};
    EXPECT_EQ(tk.formatDate(d, "MMM dd, yyyy HH:mm"), "Dec 18, 2026 16:05");
    // Single digits are padded: hour 9 and minute 7 come out as 09:07.
    const QDateTime morning(QDate(2027, 3, 4), QTime(9, 7));
    EXPECT_EQ(tk.formatDate({static_cast<double>(morning.toMSecsSinceEpoch()) / 1000.0},
                            "MMM dd, yyyy HH:mm"),
              "Mar 04, 2027 09:07");

    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // The two clocks are read one after the other, so five seconds of difference are allowed for a
    // slow machine.
    EXPECT_NEAR(tk.now().unixSeconds, now, 5.0);
}
