// The toolkit on Qt 6: its assembly. Each part lives in a file of its own: keys (QtKeys), timers
// (QtTimers), alerts and the open panel (QtAlerts), the window manager's gaps on X11
// (X11WindowManager), menus (QtMenus), the game window (QtGameWindow), the selection window
// (QtSelectionWindow) and files (QtFiles).
#include "platform/QtToolkit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <cmath>

#include "platform/MyWindow.h"
#include "platform/QtGameWindow.h"
#include "platform/QtMenus.h"
#include "platform/QtSelectionWindow.h"
#include "platform/QtToolkitInternal.h"

namespace platform {

QtToolkit::Impl::Impl(Options o) : options(o) {}

QtToolkit::Impl::~Impl() {
    // Timer handles may outlive us: leave them nothing to touch.
    for (auto& r : timers) {
        r->valid = false;
        r->timer = nullptr;
    }
    game.reset();
    delete main;
    delete selection;
}

// ---------------------------------------------------------------------------------------------
// The toolkit

QtToolkit::QtToolkit() : QtToolkit(Options{}) {}

QtToolkit::QtToolkit(Options options) : d_(std::make_unique<Impl>(options)) {
    Impl& d = *d_;
    d.main = new GameMainWindow(d);
    QMenuBar* bar = d.main->menuBar();
    d.menu = std::make_unique<QtMenu>();

    QMenu* appMenu = bar->addMenu(QStringLiteral("Tarnel"));
    d.quitAction = appMenu->addAction(QCoreApplication::translate("Menus", "Quit"));
    d.quitAction->setMenuRole(QAction::QuitRole);
    // From either window, also where no window manager marks one active.
    d.quitAction->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(d.quitAction, &QAction::triggered, d.main, [&d] { d.requestQuit(); });
    auto appItem = std::make_unique<QtMenuItem>(appMenu->menuAction(), "Tarnel");
    appItem->sub = std::make_unique<QtMenu>();
    appItem->sub->items.push_back(
        std::make_unique<QtMenuItem>(d.quitAction, d.quitAction->text().toStdString()));
    appItem->sub->items.back()->setKeyEquivalent("q", kModifierCommand);  // Ctrl+Q
    d.items.emplace_back(d.quitAction, appItem->sub->items.back().get());
    d.items.emplace_back(appMenu->menuAction(), appItem.get());
    d.menu->items.push_back(std::move(appItem));

    // The Game menu: the commands every game has, whatever its rule set binds.
    QMenu* gameMenu = bar->addMenu(QCoreApplication::translate("Menus", "Game"));
    d.gameMenu = std::make_unique<QtMenu>();
    struct GameItem {
        GameCommand command;
        const char* title;
        const char* key;
        unsigned mask;
    };
    const GameItem gameItems[] = {
        // Escape belongs to the game window (it also leaves the best-score screen): shown
        // beside the item only, like the rule sets' bare keys.
        {GameCommand::NewBoard, QT_TRANSLATE_NOOP("Menus", "New Board"), "\x1b", 0},
        {GameCommand::RestartBoard, QT_TRANSLATE_NOOP("Menus", "Restart This Board"), "r",
         kModifierCommand},
        {GameCommand::Undo, QT_TRANSLATE_NOOP("Menus", "Undo"), "z", kModifierCommand},
        {GameCommand::Redo, QT_TRANSLATE_NOOP("Menus", "Redo"), "z",
         kModifierCommand | kModifierShift},
        {GameCommand::BestScores, QT_TRANSLATE_NOOP("Menus", "Best Scores"), "h", kModifierCommand},
        {GameCommand::ChooseGame, QT_TRANSLATE_NOOP("Menus", "Choose Game\u2026"), "g",
         kModifierCommand},
        {GameCommand::OpenRulesFile, QT_TRANSLATE_NOOP("Menus", "Open Rules File\u2026"), "o",
         kModifierCommand},
        {GameCommand::ReloadRules, QT_TRANSLATE_NOOP("Menus", "Reload Rules"), "r",
         kModifierCommand | kModifierShift},
        // A setting, apart from the commands, with its check mark.
        {GameCommand::ColourBlindPieces, QT_TRANSLATE_NOOP("Menus", "Colour-Blind Pieces"), "", 0},
        // Commands again, shown before the settings (Ctrl+O is Open Rules File's).
        {GameCommand::SaveGame, QT_TRANSLATE_NOOP("Menus", "Save Game\u2026"), "s",
         kModifierCommand},
        {GameCommand::LoadGame, QT_TRANSLATE_NOOP("Menus", "Load Game\u2026"), "l",
         kModifierCommand},
        {GameCommand::AnimateMoves, QT_TRANSLATE_NOOP("Menus", "Animate Moves"), "", 0},
    };
    QAction* settings = nullptr;  // the separator before the settings
    for (const GameItem& g : gameItems) {
        if (g.command == GameCommand::ColourBlindPieces) settings = gameMenu->addSeparator();
        // The sizes of the running game's board, filled by the game.
        if (g.command == GameCommand::ChooseGame) {
            d.boardSizes = gameMenu->addMenu(QCoreApplication::translate("Menus", "Board"));
            d.boardSizes->setEnabled(false);
        }
        // Every rule set at hand, filled by the game once it has read them.
        if (g.command == GameCommand::OpenRulesFile) {
            d.otherGames = gameMenu->addMenu(QCoreApplication::translate("Menus", "Other Games"));
            d.otherGames->setEnabled(false);
        }
        const QString title = QCoreApplication::translate("Menus", g.title);
        QAction* a = gameMenu->addAction(title);
        const bool saveOrLoad =
            g.command == GameCommand::SaveGame || g.command == GameCommand::LoadGame;
        if (saveOrLoad && settings) gameMenu->insertAction(settings, a);
        if (g.command == GameCommand::ColourBlindPieces) a->setCheckable(true);
        if (g.command == GameCommand::AnimateMoves) {
            a->setCheckable(true);
            a->setChecked(true);  // on until the settings say otherwise
        }
        auto item = std::make_unique<QtMenuItem>(a, title.toStdString());
        item->setKeyEquivalent(g.key, g.mask);
        if (g.command == GameCommand::Redo)
            a->setShortcuts({keySequence("z", kModifierCommand | kModifierShift),
                             keySequence("y", kModifierCommand)});
        d.gameShortcuts.emplace_back(a, a->shortcuts());
        // Also where no window manager marks the game window active.
        a->setShortcutContext(Qt::ApplicationShortcut);
        const GameCommand command = g.command;
        QObject::connect(a, &QAction::triggered, d.main, [&d, command] {
            if (d.gameCommand) d.gameCommand(command);
        });
        d.items.emplace_back(a, item.get());
        d.gameMenu->items.push_back(std::move(item));
    }
    // Full screen is the window's business, not the game's: no GameCommand, and the view
    // follows the window's size whatever the game does. It stands with the other setting.
    d.fullScreenAction = gameMenu->addAction(QCoreApplication::translate("Menus", "Full Screen"));
    d.fullScreenAction->setCheckable(true);
    d.fullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    d.fullScreenAction->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(d.fullScreenAction, &QAction::triggered, d.main, [&d] {
        if (d.game && d.game->isVisible()) {
            d.game->setFullScreen(!d.game->isFullScreen());
            // Kept for the next launch; a store that cannot be written only loses that.
            QSettings& settings = settingsStore();
            settings.setValue(QLatin1String(kFullScreenKey), d.game->isFullScreen());
            settings.sync();
        } else {
            d.fullScreenAction->setChecked(false);
        }
    });

    QMenu* actions = bar->addMenu(QStringLiteral("Actions"));
    auto actionsItem = std::make_unique<QtMenuItem>(actions->menuAction(), "Actions");
    actionsItem->sub = std::make_unique<QtMenu>();
    for (int i = 1; i <= 4; ++i) {
        const std::string title = "Action " + std::to_string(i);
        QAction* a = actions->addAction(QString::fromStdString(title));
        auto item = std::make_unique<QtMenuItem>(a, title);
        QtMenuItem* raw = item.get();
        a->installEventFilter(new ShortcutFilter(d, *raw));
        raw->keyChanged = [&d] { d.refreshGameShortcuts(); };
        d.actionItems.push_back(a);
        QObject::connect(a, &QAction::triggered, d.main, [&d, raw] {
            if (d.menuAction) d.menuAction(raw);
        });
        d.items.emplace_back(a, raw);
        actionsItem->sub->items.push_back(std::move(item));
    }
    d.items.emplace_back(actions->menuAction(), actionsItem.get());
    d.menu->items.push_back(std::move(actionsItem));
    // The menu bar is hidden in full screen, and a hidden menu's items take no keys: the
    // window holds them too.
    d.main->addAction(d.quitAction);
    d.main->addActions(gameMenu->actions());
    d.main->addActions(actions->actions());

    // The status line under the view; the view keeps its size, the window grows by it.
    d.status = new QLabel;
    d.status->setObjectName(QStringLiteral("statusLine"));
    d.main->statusBar()->setSizeGripEnabled(false);
    d.main->statusBar()->addWidget(d.status, 1);

    d.selection = new MyWindow;
    d.selection->addAction(d.quitAction);  // Ctrl+Q there too
    d.selection->onClosedByPlayer = [&d] {
        // Closed before any game started: nothing else is left to do.
        if (!d.game || !d.game->isVisible()) d.requestQuit();
    };
    d.selectionApi = std::make_unique<QtSelectionWindow>(d.selection);
    d.selection->installEventFilter(new FirstPaintFilter(d));
    d.addHelpMenu(appMenu);  // after "Actions", with its key in the selection window too
}

QtToolkit::~QtToolkit() = default;

Menu& QtToolkit::mainMenu() {
    return *d_->menu;
}

void QtToolkit::onMenuAction(std::function<void(MenuItem*)> action) {
    d_->menuAction = std::move(action);
}

Menu& QtToolkit::gameMenu() {
    return *d_->gameMenu;
}

void QtToolkit::onGameCommand(std::function<void(GameCommand)> action) {
    d_->gameCommand = std::move(action);
}

void QtToolkit::setOtherGames(const std::vector<std::string>& titles) {
    Impl& d = *d_;
    d.otherGames->clear();
    for (size_t i = 0; i < titles.size(); ++i) {
        QAction* a = d.otherGames->addAction(
            QString::fromStdString(titles[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QObject::connect(a, &QAction::triggered, d.main, [&d, i] {
            if (d.otherGame) d.otherGame(i);
        });
    }
    d.otherGames->setEnabled(!titles.empty());
}

void QtToolkit::setBoardSizes(const std::vector<std::string>& titles, size_t checked,
                              bool enabled) {
    Impl& d = *d_;
    d.boardSizes->clear();
    for (size_t i = 0; i < titles.size(); ++i) {
        QAction* a = d.boardSizes->addAction(QString::fromStdString(titles[i]));
        a->setCheckable(true);
        a->setChecked(i == checked);
        QObject::connect(a, &QAction::triggered, d.main, [&d, i] {
            if (d.boardSize) d.boardSize(i);
        });
    }
    d.boardSizes->setEnabled(enabled);
}

void QtToolkit::onBoardSize(std::function<void(size_t)> action) {
    d_->boardSize = std::move(action);
}

void QtToolkit::onOtherGame(std::function<void(size_t)> action) {
    d_->otherGame = std::move(action);
}

// The line reads left to right whatever script the game's name is in: a name that starts in
// Hebrew or Arabic would otherwise turn the whole line around and align it to the right.
constexpr QChar kLeftToRightMark(0x200E);

void QtToolkit::setStatusText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    if (shown.isRightToLeft()) shown.prepend(kLeftToRightMark);
    d_->status->setText(shown);
}

std::string QtToolkit::translate(const char* context, const char* text) const {
    return QCoreApplication::translate(context, text).toStdString();
}

std::string QtToolkit::statusText() const {
    QString shown = d_->status->text();
    if (shown.startsWith(kLeftToRightMark)) shown.remove(0, 1);
    return shown.toStdString();
}

GameWindow* QtToolkit::createGameWindow(int width, int height) {
    if (d_->game) return d_->game.get();
    auto window = std::make_unique<QtGameWindow>(*d_, width, height);
    if (!window->hasContext() && d_->options.requireOpenGL) return nullptr;
    d_->game = std::move(window);
    return d_->game.get();
}

GameWindow* QtToolkit::gameWindow() {
    return d_->game.get();
}

SelectionWindow& QtToolkit::selectionWindow() {
    return *d_->selectionApi;
}

plist::Date QtToolkit::now() const {
    return plist::Date{static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0};
}

std::string QtToolkit::formatDate(plist::Date date, const std::string& pattern) const {
    // Local time, English month names whatever the user's language.
    const auto ms = static_cast<qint64>(std::llround(date.unixSeconds * 1000.0));
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    return QLocale::c().toString(t, QString::fromStdString(pattern)).toStdString();
}

QMainWindow* QtToolkit::gameMainWindow() const {
    return d_->main;
}

QWindow* QtToolkit::glWindow() const {
    return d_->game ? d_->game->gl : nullptr;
}

QWidget* QtToolkit::selectionWidget() const {
    return d_->selection;
}

QAction* QtToolkit::actionOf(MenuItem* item) const {
    for (const auto& [action, wrapped] : d_->items)
        if (wrapped == item) return action;
    return nullptr;
}

void QtToolkit::onQuit(std::function<void()> quit) {
    d_->quit = std::move(quit);
}

int QtToolkit::modalDepth() const {
    return d_->modalDepth;
}

uint64_t QtToolkit::swapsMade() const {
    return d_->swaps;
}

}  // namespace platform
