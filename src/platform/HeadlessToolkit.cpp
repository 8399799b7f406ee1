/*
 * Plays the part of the display in memory. A test posts input, ticks timers or chooses items, and
 * the callbacks registered by the program run at once, inside that call. Requests in the other
 * direction are recorded in public fields and answered from values the test has preset. File reads
 * are real, from disk or from Qt's resources.
 */
#include "platform/HeadlessToolkit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <sys/stat.h>

#include "platform/Files.h"

namespace platform {

// Null until makeSubmenu has been called, which is how chooseMenuItem tells plain items apart.
Menu* HeadlessMenuItem::submenu() {
    return submenu_.get();
}

HeadlessMenu& HeadlessMenuItem::makeSubmenu() {
    if (!submenu_) submenu_ = std::make_unique<HeadlessMenu>();
    return *submenu_;
}

// Items are held by pointer, so the returned reference stays valid as the menu grows.
HeadlessMenuItem& HeadlessMenu::add(std::string title) {
    items_.push_back(std::make_unique<HeadlessMenuItem>(std::move(title)));
    return *items_.back();
}

std::optional<InputEvent> HeadlessGameWindow::takeNextInput() {
    if (queue.empty()) return std::nullopt;
    InputEvent e = queue.front();
    queue.erase(queue.begin());
    return e;
}

// The event is queued before the listener runs, so a listener that calls takeNextInput finds it.
void HeadlessGameWindow::post(const InputEvent& e) {
    queue.push_back(e);
    if (listener) listener();
}

// The listener runs once for the press and once for the release; one that drains the queue sees
// the press alone first.
void HeadlessGameWindow::postClick(float x, float y) {
    post({InputEvent::LeftMouseDown, 0, "", x, y});
    post({InputEvent::LeftMouseUp, 0, "", x, y});
}

void HeadlessGameWindow::postKeyCode(uint16_t keyCode) {
    post({InputEvent::KeyDown, keyCode, "", 0, 0});
}

// Pointer moves bypass the input queue. The position is stored first, so a listener asking for
// mouseLocationOnScreen gets the new one.
void HeadlessGameWindow::movePointer(float x, float y) {
    mouseX = x, mouseY = y;
    if (pointerListener) pointerListener(true, x, y);
}

void HeadlessGameWindow::pointerLeaves() {
    if (pointerListener) pointerListener(false, 0, 0);
}

void HeadlessGameWindow::postKey(char c, uint16_t keyCode) {
    InputEvent e{InputEvent::KeyDown, keyCode, c ? std::string(1, c) : std::string(), 0, 0};
    // postKey(' ') gets the space key's code, while a code passed by the caller is kept.
    if (keyCode == 0 && c == ' ') e.keyCode = kKeyCodeSpace;
    post(e);
}

std::string HeadlessSelectionWindow::titleOfSelectedItem() const {
    // An empty list has selected at 0, which the bound check turns into an empty title.
    return selected < items.size() ? items[selected] : std::string();
}

// Unlike selectItem, this also runs the list's action, after the selection has changed so that the
// action reads the new title. The first of equal titles wins.
bool HeadlessSelectionWindow::choose(const std::string& title) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == title) {
            selected = i;
            if (selectAction) selectAction();
            return true;
        }
    }
    return false;
}

// Shared by the toolkit's list and the caller's handle. `valid` only ever goes from true to false:
// a stopped timer is not restarted.
struct HeadlessToolkit::TimerRecord {
    double interval = 0;
    bool valid = true;
    std::function<void(Timer&)> callback;
};

namespace {
class HeadlessTimer : public Timer {
  public:
    explicit HeadlessTimer(std::shared_ptr<HeadlessToolkit::TimerRecord> r) : r_(std::move(r)) {}
    // Dropping the handle stops the timer, so the caller must keep it for as long as the timer
    // should run.
    ~HeadlessTimer() override { r_->valid = false; }
    void invalidate() override { r_->valid = false; }
    bool isValid() const override { return r_->valid; }
    double interval() const override { return r_->interval; }

  private:
    std::shared_ptr<HeadlessToolkit::TimerRecord> r_;
};

// A timer handle the toolkit uses to call a callback; it does not own the record.
class TimerView : public Timer {
  public:
    // Callbacks get this view instead of a HeadlessTimer, whose destructor would end the timer
    // after its first firing.
    explicit TimerView(HeadlessToolkit::TimerRecord& r) : r_(r) {}
    void invalidate() override { r_.valid = false; }
    bool isValid() const override { return r_.valid; }
    double interval() const override { return r_.interval; }

  private:
    HeadlessToolkit::TimerRecord& r_;
};
}  // namespace

HeadlessToolkit::HeadlessToolkit(std::string folder) : folder_(std::move(folder)) {
    HeadlessMenuItem& app = menu.add("Tarnel");
    app.makeSubmenu().add("Quit").setKeyEquivalent("q", kModifierCommand);
    HeadlessMenuItem& actions = menu.add("Actions");
    HeadlessMenu& sub = actions.makeSubmenu();
    for (int i = 1; i <= 4; ++i) sub.add("Action " + std::to_string(i));
    // The order of these items must match the values of GameCommand: gameMenuItem and
    // chooseMenuItem convert between position and command by a plain cast.
    gameMenu_.add("New Board").setKeyEquivalent("\x1b", 0);
    gameMenu_.add("Restart This Board").setKeyEquivalent("r", kModifierCommand);
    gameMenu_.add("Undo").setKeyEquivalent("z", kModifierCommand);
    gameMenu_.add("Redo").setKeyEquivalent("z", kModifierCommand | kModifierShift);
    gameMenu_.add("Best Scores").setKeyEquivalent("h", kModifierCommand);
    gameMenu_.add("Choose Game\u2026").setKeyEquivalent("g", kModifierCommand);
    gameMenu_.add("Open Rules File\u2026").setKeyEquivalent("o", kModifierCommand);
    gameMenu_.add("Reload Rules").setKeyEquivalent("r", kModifierCommand | kModifierShift);
    gameMenu_.add("Colour-Blind Pieces").setChecked(false);
    gameMenu_.add("Save Game\u2026").setKeyEquivalent("s", kModifierCommand);
    gameMenu_.add("Load Game\u2026").setKeyEquivalent("l", kModifierCommand);
    gameMenu_.add("Animate Moves").setChecked(true);
}

std::vector<std::string> HeadlessToolkit::galleryFiles() const {
    return ruleSetFilesIn(gallery);
}

// The callback gets the position in otherGames. The result tells whether the title exists, even
// when no callback is set.
bool HeadlessToolkit::chooseOtherGame(const std::string& title) {
    for (size_t i = 0; i < otherGames.size(); ++i) {
        if (otherGames[i] != title) continue;
        if (otherGame) otherGame(i);
        return true;
    }
    return false;
}

bool HeadlessToolkit::chooseBoardSize(const std::string& title) {
    if (!boardSizesEnabled) return false;
    for (size_t i = 0; i < boardSizes.size(); ++i) {
        // rfind from position 0 can match only at the start, which makes this a prefix test; the
        // first size that fits is chosen.
        if (boardSizes[i].rfind(title, 0) != 0) continue;
        if (boardSize) boardSize(i);
        return true;
    }
    return false;
}

std::optional<std::array<int, 3>> HeadlessToolkit::runBoardSizeDialog(std::array<int, 3> start,
                                                                      std::array<int, 3> least,
                                                                      std::array<int, 3> most) {
    ++boardDialogRuns;
    // The limits are recorded for the test to inspect; the preset answer is not held against them.
    boardDialogStart = start, boardDialogLeast = least, boardDialogMost = most;
    return boardDialogAnswer;
}

MenuItem* HeadlessToolkit::gameMenuItem(GameCommand command) {
    return gameMenu_.itemAt(static_cast<int>(command));
}

HeadlessToolkit::~HeadlessToolkit() = default;

std::string HeadlessToolkit::resourcePath(const std::string& name, const std::string& type) const {
    const std::string file = name + "." + type;
    // A test's own entry comes before the built-in resource and is returned without checking that
    // the file exists.
    if (auto it = resources.find(file); it != resources.end()) return it->second;
    const QString qrc = QStringLiteral(":/") + QString::fromStdString(file);
    if (QFileInfo(qrc).isFile()) return qrc.toStdString();
    return {};
}

bool HeadlessToolkit::fileExists(const std::string& path) const {
    if (path.empty()) return false;
    if (isResourcePath(path)) return QFileInfo::exists(QString::fromStdString(path));
    struct stat st {};
    // A folder counts as existing too.
    return ::stat(path.c_str(), &st) == 0;
}

bool HeadlessToolkit::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    if (!isResourcePath(path)) return readFileBytes(path, out);
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    out.assign(bytes.begin(), bytes.end());
    return true;
}

void HeadlessToolkit::runAlert(const std::string& title, const std::string& message,
                               const std::string& button) {
    alerts.push_back({title, message, button});
    const bool wasUp = modalUp;
    modalUp = true;
    if (onAlert) onAlert(alerts.back());
    // Restoring the earlier value, not false, keeps timers paused when the flag was already up, as
    // with an alert raised from onAlert.
    modalUp = wasUp;
}

std::optional<std::string> HeadlessToolkit::runOpenPanel(const std::string& /*title*/) {
    ++openPanelRuns;
    return openPanelAnswer;
}

std::optional<std::string> HeadlessToolkit::runSavePanel(const std::string& name,
                                                         const std::string& /*title*/) {
    savePanelOffered = name;
    return savePanelAnswer;
}

std::unique_ptr<Timer> HeadlessToolkit::scheduleRepeatingTimer(double seconds,
                                                               std::function<void(Timer&)> cb) {
    auto record = std::make_shared<TimerRecord>();
    record->interval = seconds;
    record->callback = std::move(cb);
    timers_.push_back(record);
    return std::make_unique<HeadlessTimer>(record);
}

void HeadlessToolkit::afterFirstPaint(std::function<void()> callback) {
    // A callback still held back is replaced by the new one. paintSelectionWindow takes it out
    // before running it, so each runs once.
    afterPaint = std::move(callback);
    if (!holdFirstPaint) paintSelectionWindow();
}

int HeadlessToolkit::tick(double seconds) {
    if (modalUp) return 0;
    int fired = 0;
    // Copy: a callback may schedule or invalidate timers.
    auto snapshot = timers_;
    for (auto& r : snapshot) {
        // Validity is read through the shared record, so a timer stopped by an earlier callback in
        // this tick is skipped; one scheduled by a callback waits for the next tick. Intervals are
        // compared exactly: tick(0.5) fires only timers scheduled with 0.5.
        if (!r->valid || (seconds != 0 && r->interval != seconds)) continue;
        TimerView view(*r);
        r->callback(view);
        ++fired;
    }
    std::erase_if(timers_, [](const auto& r) { return !r->valid; });
    return fired;
}

int HeadlessToolkit::liveTimerCount(double seconds) const {
    int n = 0;
    for (const auto& r : timers_)
        if (r->valid && (seconds == 0 || r->interval == seconds)) ++n;
    return n;
}

// The Game menu is searched first, so its title hides an equal one in the main menu. A greyed Game
// item still returns true, though its command does not run. In the main menu only submenu entries
// are matched, not the top-level titles.
bool HeadlessToolkit::chooseMenuItem(const std::string& title) {
    for (int i = 0; i < gameMenu_.itemCount(); ++i) {
        MenuItem* item = gameMenu_.itemAt(i);
        if (item->title() != title) continue;
        if (item->isEnabled() && gameCommand) gameCommand(static_cast<GameCommand>(i));
        return true;
    }
    for (int i = 0; i < menu.itemCount(); ++i) {
        Menu* sub = menu.itemAt(i)->submenu();
        if (!sub) continue;
        for (int j = 0; j < sub->itemCount(); ++j) {
            MenuItem* item = sub->itemAt(j);
            if (item->title() == title) {
                if (menuAction) menuAction(item);
                return true;
            }
        }
    }
    return false;
}

// The size is ignored. Later calls return the same window with its state and queued input, but
// null whenever canCreateGameWindow is off.
GameWindow* HeadlessToolkit::createGameWindow(int, int) {
    if (!canCreateGameWindow) return nullptr;
    if (!window_) window_ = std::make_unique<HeadlessGameWindow>();
    return window_.get();
}

std::string HeadlessToolkit::formatDate(plist::Date date, const std::string& pattern) const {
    const auto ms = static_cast<qint64>(date.unixSeconds * 1000.0);
    // UTC and the C locale make the text the same on every machine, whatever its time zone or
    // language.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    return QLocale::c().toString(t, QString::fromStdString(pattern)).toStdString();
}

}  // namespace platform
