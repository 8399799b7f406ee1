// The Qt toolkit on a real X server: the game window's OpenGL context, presenting frames,
// expose redraws, and real X input (xdotool) arriving in the input queue.
#include <GL/gl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QOpenGLContext>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "DecimalComma.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"
#include "platform/Plist.h"
#include "platform/QtToolkit.h"

using platform::InputEvent;
using platform::QtToolkit;

namespace {

bool haveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

void xdotool(const std::string& args) {
    const std::string cmd = "xdotool " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Waits (running the event loop) until the queue holds n events or a second has passed.
std::vector<InputEvent> waitForInput(platform::GameWindow& w, size_t n) {
    QElapsedTimer t;
    t.start();
    std::vector<InputEvent> out;
    while (t.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (auto e = w.takeNextInput()) out.push_back(*e);
        if (out.size() >= n) break;
    }
    // Anything extra that was on its way.
    QTest::qWait(50);
    while (auto e = w.takeNextInput()) out.push_back(*e);
    return out;
}

class ShownGameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window = tk.createGameWindow(1024, 768);
        ASSERT_NE(window, nullptr) << "no OpenGL context";
        window->glView().setExposeListener([this] { ++exposures; });
        window->makeKeyAndOrderFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.glWindow()));
        QTest::qWait(50);
    }
    // The view's top-left corner on the screen.
    QPoint origin() const { return tk.glWindow()->mapToGlobal(QPoint(0, 0)); }

    QtToolkit tk;
    platform::GameWindow* window = nullptr;
    int exposures = 0;
};

}  // namespace

TEST(QtToolkitGL, ContextIsACompatibilityContextWithTheFormatAskedFor) {
    QtToolkit tk;
    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(tk.glContext(), nullptr);
    EXPECT_FALSE(w->isVisible()) << "made hidden; the game shows it";
    ASSERT_TRUE(w->glView().makeCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), tk.glContext());

    const QSurfaceFormat f = tk.glContext()->format();
    EXPECT_GE(f.majorVersion() * 10 + f.minorVersion(), 21);
    EXPECT_NE(f.profile(), QSurfaceFormat::CoreProfile) << "fixed-function drawing needs it";
    EXPECT_GE(f.depthBufferSize(), 24);
    EXPECT_GE(f.alphaBufferSize(), 8);

    // Fixed-function calls work and the viewport covers the whole view from the start.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, 500, -500);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Hidden, a flush presents nothing but is still counted as a frame.
    w->glView().flushBuffer();
    EXPECT_EQ(w->glView().framesPresented(), 1u);
    EXPECT_EQ(tk.swapsMade(), 0u);
}

TEST(QtToolkitGL, TheSettingsFileAndFullScreenAtTheLastQuitRestoredAtTheFirstShow) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty()) << "tests keep their settings in a folder of their own";
    {
        QSettings earlier(config + "/tarnel/tarnel.conf", QSettings::IniFormat);
        earlier.setValue("FullScreen", "true");
        earlier.sync();
    }
    QtToolkit tk;
    EXPECT_EQ(tk.settingsLocation(), (config + "/tarnel/tarnel.conf").toStdString());
    EXPECT_EQ(tk.settingsProblem(), "");
    EXPECT_EQ(tk.setSetting("LastGame", "Zorede"), "");
    EXPECT_EQ(tk.setting("LastGame"), std::optional<std::string>("Zorede"));
    EXPECT_EQ(tk.setting("Nothing"), std::nullopt);

    platform::GameWindow* w = tk.createGameWindow(1024, 768);
    ASSERT_NE(w, nullptr);
    w->makeKeyAndOrderFront();
    QTest::qWait(50);
    QMainWindow* main = tk.gameMainWindow();
    EXPECT_EQ(main->geometry(), main->screen()->geometry()) << "the whole screen";
    QAction* fullScreen = nullptr;
    for (QAction* a : main->findChildren<QAction*>())
        if (a->text() == "Full Screen") fullScreen = a;
    ASSERT_NE(fullScreen, nullptr);
    EXPECT_TRUE(fullScreen->isChecked());

    // Back to the window: kept for the next launch, which then shows a window.
    fullScreen->trigger();
    QTest::qWait(50);
    EXPECT_NE(main->geometry(), main->screen()->geometry());
    EXPECT_FALSE(fullScreen->isChecked());
    QSettings after(config + "/tarnel/tarnel.conf", QSettings::IniFormat);
    EXPECT_EQ(after.value("FullScreen").toString(), "false");
    std::filesystem::remove_all((config + "/tarnel").toStdString());
}

TEST_F(ShownGameWindow, FlushShowsTheFrameOnScreen) {
    EXPECT_GE(exposures, 1) << "showing the window asks for a redraw";
    ASSERT_TRUE(window->glView().makeCurrent());
    // Left half red, right half blue, drawn in the game's coordinates.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, 500, -500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(512, 0);
    glVertex2f(512, 768);
    glVertex2f(0, 768);
    glEnd();
    const uint64_t frames = window->glView().framesPresented();
    const uint64_t swaps = tk.swapsMade();
    window->glView().flushBuffer();
    EXPECT_EQ(window->glView().framesPresented(), frames + 1);
    EXPECT_EQ(tk.swapsMade(), swaps + 1);
    QTest::qWait(50);

    const QPoint o = origin();
    const QImage shot = tk.glWindow()->screen()->grabWindow(0).toImage();
    auto at = [&](int x, int y) { return QColor(shot.pixel(o.x() + x, o.y() + y)); };
    EXPECT_EQ(at(5, 5), QColor(255, 0, 0)) << "top left";
    EXPECT_EQ(at(5, 762), QColor(255, 0, 0)) << "bottom left";
    EXPECT_EQ(at(1018, 5), QColor(0, 0, 255)) << "top right";
    EXPECT_EQ(at(1018, 762), QColor(0, 0, 255)) << "bottom right";
}

TEST_F(ShownGameWindow, RealClicksAndKeysArriveInOrderWithGameCoordinates) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    const QPoint o = origin();
    // x 200, y 100 from the top of the view is the game's (200, 668).
    xdotool("mousemove " + std::to_string(o.x() + 200) + " " + std::to_string(o.y() + 100));
    xdotool("click 1 key space Escape a");
    const std::vector<InputEvent> got = waitForInput(*window, 5);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].type, InputEvent::LeftMouseDown);
    EXPECT_EQ(got[1].type, InputEvent::LeftMouseUp);
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(got[i].x, 200.0f);
        EXPECT_FLOAT_EQ(got[i].y, 668.0f);
    }
    EXPECT_EQ(got[2].type, InputEvent::KeyDown);
    EXPECT_EQ(got[2].keyCode, platform::kKeyCodeSpace);
    EXPECT_EQ(got[2].characters, " ");
    EXPECT_EQ(got[3].keyCode, platform::kKeyCodeEscape);
    EXPECT_EQ(got[4].characters, "a");

    float sx = 0, sy = 0;
    window->mouseLocationOnScreen(sx, sy);
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_FLOAT_EQ(sx, static_cast<float>(o.x() + 200));
    EXPECT_FLOAT_EQ(sy, static_cast<float>(screenHeight - (o.y() + 100)));
}

TEST_F(ShownGameWindow, ADoubleClickIsTwoClicks) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    const QPoint o = origin();
    xdotool("mousemove " + std::to_string(o.x() + 300) + " " + std::to_string(o.y() + 300));
    xdotool("click --repeat 2 --delay 40 1");
    const std::vector<InputEvent> got = waitForInput(*window, 4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, InputEvent::LeftMouseDown);
    EXPECT_EQ(got[1].type, InputEvent::LeftMouseUp);
    EXPECT_EQ(got[2].type, InputEvent::LeftMouseDown);
    EXPECT_EQ(got[3].type, InputEvent::LeftMouseUp);
}

TEST_F(ShownGameWindow, ABareKeyEquivalentReachesTheGameOnceAndRunsNoItem) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    platform::Menu* actions = tk.mainMenu().itemAt(1)->submenu();
    ASSERT_NE(actions, nullptr);
    platform::MenuItem* remove = actions->itemAt(0);
    remove->setKeyEquivalent(" ", 0);
    remove->setTitle("Remove Selection");
    int runs = 0;
    tk.onMenuAction([&](platform::MenuItem*) { ++runs; });

    xdotool("key space");
    const std::vector<InputEvent> got = waitForInput(*window, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].keyCode, platform::kKeyCodeSpace);
    EXPECT_EQ(runs, 0);

    // Held down: the X server repeats it, the game sees one press.
    xdotool("keydown x sleep 0.8 keyup x");
    const std::vector<InputEvent> held = waitForInput(*window, 1);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].characters, "x");
}

// ---------------------------------------------------------------------------------------------
// The game itself, launched as a player launches it.

namespace {

// Environment changes for a child: a value to set, or none to unset the variable.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A child process, stopped (SIGKILL) if the test ends before it does.
class Child {
  public:
    Child(std::vector<std::string> argv, Environment env, const std::string& outFile = "/dev/null",
          const std::string& errFile = "/dev/null") {
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [k, v] : env) {
                if (v)
                    setenv(k.c_str(), v->c_str(), 1);
                else
                    unsetenv(k.c_str());
            }
            int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void signal(int sig) { kill(pid_, sig); }
    // After waitForExit: whether a signal ended it, rather than the child itself.
    bool killed() const { return killed_; }
    // The exit status, or -1 when it is still running after the time given.
    int waitForExit(int ms) {
        for (int waited = 0; waited <= ms; waited += 20) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                killed_ = WIFSIGNALED(status);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
    bool killed_ = false;
};

// An X server of the test's own, with or without GLX, of 24 bits or of the depth asked for.
// It never resets itself when its last client leaves, so that a game starting just then
// finds it.
class XServer {
  public:
    explicit XServer(bool glx, const char* screen = "1280x1024x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", "-noreset", glx ? "+extension" : "-extension", "GLX", nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string display;

  private:
    pid_t pid_ = -1;
};

std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Ids of the visible windows whose title matches, waiting up to `ms` for at least one.
std::vector<std::string> visibleWindows(const std::string& display, const std::string& title,
                                        int ms) {
    std::vector<std::string> ids;
    for (int waited = 0; waited <= ms && ids.empty(); waited += 100) {
        std::istringstream in(run("DISPLAY=" + display + " xdotool search --onlyvisible --name '" +
                                  title + "' 2>/dev/null"));
        for (std::string id; in >> id;) ids.push_back(id);
        if (ids.empty()) usleep(100000);
    }
    return ids;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game copied alone into a fresh folder, as a player may copy it.
struct GameFolder {
    std::filesystem::path dir;
    GameFolder() {
        char tmpl[] = "/tmp/tarnel_launch.XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::copy_file(TARNEL_BINARY_DIR "/tarnel", dir / "tarnel");
    }
    ~GameFolder() { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

}  // namespace

TEST(Launch, SelectionWindowShownGameWindowHiddenRulesWrittenBesideTheGame) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    GameFolder folder;
    Child game({folder.path("tarnel")}, {{"DISPLAY", x.display}, {"QT_QPA_PLATFORM", "xcb"}},
               folder.path("out.txt"), folder.path("err.txt"));

    ASSERT_FALSE(visibleWindows(x.display, "^Tarnel$", 20000).empty())
        << "no window shown\n"
        << slurp(folder.path("err.txt"));
    // The window shows first; launching completes (and writes the rules) once the loop runs.
    // Until then the game window may be up for a moment (it is made, drawn into and hidden),
    // which a slow build makes long enough to see: count the windows once launching is done.
    for (int i = 0; i < 100 && !std::filesystem::exists(folder.path("RulesDict.dict")); ++i)
        usleep(50000);
    const std::vector<std::string> shown = visibleWindows(x.display, "^Tarnel$", 20000);
    ASSERT_EQ(shown.size(), 1u) << "exactly one window shown (the game window stays hidden)\n"
                                << slurp(folder.path("err.txt"));
    const std::string geometry =
        run("DISPLAY=" + x.display + " xdotool getwindowgeometry " + shown[0]);
    EXPECT_EQ(geometry.find("1024x"), std::string::npos) << "that is the selection window\n"
                                                         << geometry;
    const plist::ReadResult rules = plist::readFile(folder.path("RulesDict.dict"));
    ASSERT_TRUE(rules.ok) << rules.error;
    EXPECT_NE(rules.value.find("Zorede"), nullptr);
    EXPECT_NE(rules.value.find("DeVoreva"), nullptr);

    // A key in the selection window only says so; Ctrl+Q quits, with status 0.
    run("DISPLAY=" + x.display + " xdotool mousemove --window " + shown[0] + " 100 100 key a");
    usleep(300000);
    EXPECT_EQ(game.waitForExit(0), -1) << "a key does not end the game";
    run("DISPLAY=" + x.display + " xdotool key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0);
    EXPECT_EQ(slurp(folder.path("out.txt")), "key down event occurred.\n");
}

TEST(Launch, WithoutOpenGLTheGameSaysSoAndEndsWithStatus1) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(false);  // an X server without GLX: no context the game can use
    ASSERT_FALSE(x.display.empty());
    GameFolder folder;
    Child game({folder.path("tarnel")}, {{"DISPLAY", x.display}, {"QT_QPA_PLATFORM", "xcb"}},
               folder.path("out.txt"), folder.path("err.txt"));
    // The alert waits for the player.
    std::vector<std::string> alert;
    for (int i = 0; i < 200 && alert.size() < 2; ++i) {
        alert = visibleWindows(x.display, ".", 100);
        if (alert.size() < 2) usleep(100000);
    }
    ASSERT_GE(alert.size(), 2u) << "the selection window and the alert";
    EXPECT_EQ(game.waitForExit(500), -1) << "it waits for the alert to be answered";
    run("DISPLAY=" + x.display + " xdotool key Return");
    EXPECT_EQ(game.waitForExit(10000), 1);
    EXPECT_NE(slurp(folder.path("err.txt")).find("OpenGL"), std::string::npos)
        << "a line on standard error says why";
}

// ---------------------------------------------------------------------------------------------
// The keyboard without a click, the command line, signals: the game as a player starts it.

namespace {

// A window manager on a test's X server, running until the end of the test.
class WindowManager {
  public:
    explicit WindowManager(const std::string& display) {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openbox", "openbox", nullptr);
            _exit(127);
        }
        // Running once it names its check window on the root window.
        for (int i = 0; i < 100 && !running_; ++i) {
            running_ = run("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>&1")
                           .find("window id") != std::string::npos;
            if (!running_) usleep(50000);
        }
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return running_; }

  private:
    pid_t pid_ = -1;
    bool running_ = false;
};

bool haveOpenbox() {
    return std::system("command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null") == 0;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A "Zorede" whose start ranks the score at once: "You got one of the best scores!" shows as
// soon as the game does.
const char* const kRanksAtStart = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Zorede</key>
	<dict>
		<key>GameName</key><string>Zorede</string>
		<key>BoardWidth</key><integer>3</integer>
		<key>BoardHeight</key><integer>3</integer>
		<key>SetupRandomFill</key><integer>1</integer>
		<key>SquareShapes</key><integer>1</integer>
		<key>SupportedEvents</key>
		<array>
			<dict>
				<key>EventID</key><integer>1</integer>
				<key>EventType</key><integer>8</integer>
				<key>ActionList</key>
				<array>
					<dict>
						<key>ActionID</key><integer>1</integer>
						<key>ActionType</key><integer>22</integer>
						<key>LowerIsBetter</key><integer>1</integer>
					</dict>
				</array>
			</dict>
		</array>
	</dict>
</dict>
</plist>
)";

Environment kOnDisplay(const XServer& x) {
    return {{"DISPLAY", x.display}, {"QT_QPA_PLATFORM", std::string("xcb")}};
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometryOf(const std::string& display, const std::string& id) {
    Geometry g;
    std::istringstream in(
        run("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + id + " 2>/dev/null"));
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

// The game window (1024 wide) once it is visible, or "".
std::string waitForGameWindow(const std::string& display, int ms) {
    for (int waited = 0; waited <= ms; waited += 100) {
        for (const std::string& id : visibleWindows(display, "^Tarnel$", 0))
            if (geometryOf(display, id).width == 1024) return id;
        usleep(100000);
    }
    return "";
}

// Waits until `n` windows of any title are visible.
bool waitForWindows(const std::string& display, size_t n, int ms) {
    for (int waited = 0; waited <= ms; waited += 100) {
        if (visibleWindows(display, ".", 0).size() >= n) return true;
        usleep(100000);
    }
    return false;
}

void xdotoolOn(const std::string& display, const std::string& args) {
    run("DISPLAY=" + display + " xdotool " + args);
}

// With and without a window manager: without one, nothing but the game gives its windows the
// keyboard.
class WithAndWithoutWindowManager : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        if (GetParam() && !haveOpenbox()) GTEST_SKIP() << "openbox is not installed";
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
        if (GetParam()) {
            wm = std::make_unique<WindowManager>(x.display);
            ASSERT_TRUE(wm->running()) << "openbox did not start";
        }
    }
    XServer x{true};
    std::unique_ptr<WindowManager> wm;
    GameFolder folder;
};

}  // namespace

// Waits for the selection window and the end of the launch; the window's id, or "".
std::string waitForTheSelectionWindow(const XServer& x, const GameFolder& folder) {
    const std::vector<std::string> shown = visibleWindows(x.display, "^Tarnel$", 20000);
    if (shown.empty()) return "";
    for (int i = 0; i < 100 && !std::filesystem::exists(folder.path("RulesDict.dict")); ++i)
        usleep(50000);
    usleep(300000);
    return shown[0];
}

// Waits for the selection window and the end of the launch, chooses "Zorede" in the pop-up
// list and presses Start, with real clicks; true once the game window shows.
bool startFromTheSelectionWindow(const XServer& x, const GameFolder& folder) {
    const std::string selection = waitForTheSelectionWindow(x, folder);
    if (selection.empty()) return false;
    const std::vector<std::string> shown = {selection};
    const Geometry s = geometryOf(x.display, shown[0]);
    // On a loaded machine (the sanitizer build, the whole suite at once) the pop-up list can take
    // longer to open than any fixed pause: each try waits longer, and a list left open by the
    // last one is closed first.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        if (attempt > 1) xdotoolOn(x.display, "key Escape");
        const useconds_t pause = 300000 * attempt;
        // Relative to the window: under a window manager its frame shifts what the geometry
        // says.
        xdotoolOn(x.display, "mousemove --window " + shown[0] + " " +
                                 std::to_string(s.width * 3 / 5) + " 25 click 1");
        usleep(pause + 200000);
        xdotoolOn(x.display, "key Down");
        usleep(pause / 3);
        xdotoolOn(x.display, "key Return");
        usleep(pause);
        xdotoolOn(x.display, "mousemove --window " + shown[0] + " " + std::to_string(s.width - 60) +
                                 " " + std::to_string(s.height - 28) + " click 1");
        if (!waitForGameWindow(x.display, 2500 * attempt).empty()) return true;
    }
    return false;
}

TEST_P(WithAndWithoutWindowManager, CtrlQRightAfterStartQuitsWithoutAClick) {
    Child game({folder.path("tarnel")}, kOnDisplay(x), folder.path("out.txt"),
               folder.path("err.txt"));
    ASSERT_TRUE(startFromTheSelectionWindow(x, folder)) << slurp(folder.path("err.txt"));
    // The pointer away from every window: the keys go where the focus is, nowhere else.
    xdotoolOn(x.display, "mousemove 1 1 key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0) << slurp(folder.path("err.txt"));
}

TEST_P(WithAndWithoutWindowManager, CtrlQAfterTheBestScoreAlertIsAnsweredWithReturn) {
    writeText(folder.path("RulesDict.dict"), kRanksAtStart);
    Child game({folder.path("tarnel")}, kOnDisplay(x), folder.path("out.txt"),
               folder.path("err.txt"));
    ASSERT_TRUE(startFromTheSelectionWindow(x, folder)) << slurp(folder.path("err.txt"));
    ASSERT_TRUE(waitForWindows(x.display, 2, 10000)) << "the best-score alert";
    usleep(300000);
    xdotoolOn(x.display, "key Return");
    for (int i = 0; i < 100 && visibleWindows(x.display, ".", 0).size() > 1; ++i) usleep(50000);
    usleep(200000);
    xdotoolOn(x.display, "key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0) << slurp(folder.path("err.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path("BestScores.dict"))) << "the score ranked";
}

size_t linesSaying(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// The selection window without a mouse: the game list has the keyboard when the window opens,
// Down chooses a game there and Return is Start; with "None" chosen, Return starts nothing.
TEST_P(WithAndWithoutWindowManager, TheKeyboardAloneChoosesAndStartsAGame) {
    Child game({folder.path("tarnel")}, kOnDisplay(x), folder.path("out.txt"),
               folder.path("err.txt"));
    ASSERT_FALSE(waitForTheSelectionWindow(x, folder).empty()) << slurp(folder.path("err.txt"));
    // The pointer away from every window: the keys go where the focus is, nowhere else.
    xdotoolOn(x.display, "mousemove 1 1 key Return");
    EXPECT_TRUE(waitForGameWindow(x.display, 1500).empty()) << "\"None\" starts nothing";
    xdotoolOn(x.display, "key Down");
    usleep(300000);
    xdotoolOn(x.display, "key Return");
    EXPECT_FALSE(waitForGameWindow(x.display, 10000).empty())
        << "Zorede, chosen with Down, starts with Return\n"
        << slurp(folder.path("err.txt"));
    xdotoolOn(x.display, "key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0) << slurp(folder.path("err.txt"));
    // Each key in the window still says so, once.
    EXPECT_EQ(linesSaying(slurp(folder.path("out.txt")), "key down event occurred.\n"), 3u);
}

// Tab goes from the list to the description, where space only pages, and on to Start, where
// space presses it.
TEST_P(WithAndWithoutWindowManager, TabGoesFromTheListThroughTheDescriptionToStart) {
    Child game({folder.path("tarnel")}, kOnDisplay(x), folder.path("out.txt"),
               folder.path("err.txt"));
    ASSERT_FALSE(waitForTheSelectionWindow(x, folder).empty()) << slurp(folder.path("err.txt"));
    xdotoolOn(x.display, "mousemove 1 1 key Down");
    usleep(300000);
    xdotoolOn(x.display, "key Tab space");
    EXPECT_TRUE(waitForGameWindow(x.display, 1500).empty())
        << "space in the description starts nothing";
    xdotoolOn(x.display, "key Tab space");
    EXPECT_FALSE(waitForGameWindow(x.display, 10000).empty())
        << "Start, reached with Tab, starts the game\n"
        << slurp(folder.path("err.txt"));
    xdotoolOn(x.display, "key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0) << slurp(folder.path("err.txt"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, WithAndWithoutWindowManager, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

namespace {

// A rules file with three faults in two of its three rule sets, at known lines.
const char* const kThreeFaults = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Tiles</key>
	<dict>
		<key>BoardWidth</key>
		<string>8</string>
		<key>SupportedEvents</key>
		<array>
			<dict><key>EventID</key><integer>1</integer></dict>
			<dict>
				<key>ActionList</key>
				<array>
					<dict>
						<key>Amount</key>
						<string>1</string>
					</dict>
				</array>
			</dict>
		</array>
	</dict>
	<key>Good</key>
	<dict><key>BoardWidth</key><integer>4</integer></dict>
	<key>Broken</key>
	<string>not a rule set</string>
</dict>
</plist>
)";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the game with these arguments and environment changes to its end (10 s at most).
Outcome runGame(const GameFolder& folder, std::vector<std::string> args, Environment env) {
    args.insert(args.begin(), folder.path("tarnel"));
    Outcome o;
    {
        Child game(args, env, folder.path("out.txt"), folder.path("err.txt"));
        o.status = game.waitForExit(10000);
    }
    o.out = slurp(folder.path("out.txt"));
    o.err = slurp(folder.path("err.txt"));
    return o;
}

// No X server, no Qt platform: what the command line does without starting the game.
Environment withoutDisplay(Environment more = {}) {
    Environment env{{"DISPLAY", std::nullopt},
                    {"WAYLAND_DISPLAY", std::nullopt},
                    {"QT_QPA_PLATFORM", std::nullopt}};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

}  // namespace

TEST(CommandLine, OptionsAndDisplaysWithoutAnXServer) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Environment env;
        int status;
        std::string out, err;  // what each stream starts with; "" = nothing at all
    };
    GameFolder folder;
    // Qt's Wayland platform is a package of its own; without it the game says so too.
    const bool waylandPlatform = !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms")
                                      .entryList({"libqwayland*"})
                                      .isEmpty();
    const std::string noWaylandPlatform =
        waylandPlatform ? "" : " (Qt's Wayland platform is not installed)";
    const std::vector<Case> cases = {
        {"help", {"--help"}, withoutDisplay(), 0, "Usage: " + folder.path("tarnel"), ""},
        {"version", {"--version"}, withoutDisplay(), 0, "Tarnel 0.1\n", ""},
        {"short version", {"-v"}, withoutDisplay(), 0, "Tarnel 0.1\n", ""},
        {"unknown option", {"--frob"}, withoutDisplay(), 2, "", "tarnel: Unknown option 'frob'.\n"},
        {"game without a name",
         {"--game"},
         withoutDisplay(),
         2,
         "",
         "tarnel: Missing value after '--game'.\n"},
        {"board not a number",
         {"--board", "ten"},
         withoutDisplay(),
         2,
         "",
         "tarnel: --board needs a whole number from 0 to 4294967295, not 'ten'.\n"},
        {"board negative",
         {"--board=-1"},
         withoutDisplay(),
         2,
         "",
         "tarnel: --board needs a whole number from 0 to 4294967295, not '-1'.\n"},
        {"board too big",
         {"--board", "4294967296"},
         withoutDisplay(),
         2,
         "",
         "tarnel: --board needs a whole number from 0 to 4294967295, not '4294967296'.\n"},
        {"size out of range",
         {"--size", "300x10x5"},
         withoutDisplay(),
         2,
         "",
         "tarnel: --size needs a width and a height from 2 to 255 and colours from 2 to 10 (such "
         "as 12x10x5), or Standard, not '300x10x5'.\n"},
        {"size that is no size",
         {"--size=12x10"},
         withoutDisplay(),
         2,
         "",
         "tarnel: --size needs a width and a height from 2 to 255 and colours from 2 to 10 (such "
         "as 12x10x5), or Standard, not '12x10'.\n"},
        // A good size goes on to look for the display.
        {"size taken",
         {"--size", "12x10x5"},
         withoutDisplay(),
         1,
         "",
         "tarnel: there is no display to show the game on (DISPLAY is not set).\n"},
        {"two rules files to play",
         {"a.dict", "b.dict"},
         withoutDisplay(),
         2,
         "",
         "tarnel: Give one rules file to play, not 2.\n"},
        // Said before the display is looked for.
        {"a rules file that is not there",
         {folder.path("missing.dict")},
         withoutDisplay(),
         1,
         "",
         "tarnel: cannot read the rules file " + folder.path("missing.dict") +
             ": No such file or directory\n"},
        {"check two files",
         {"--check", "a", "b"},
         withoutDisplay(),
         2,
         "",
         "tarnel: --check takes one file, not 2.\n"},
        {"check a missing file",
         {"--check", folder.path("missing.dict")},
         withoutDisplay(),
         1,
         folder.path("missing.dict") + ": ",
         ""},
        // Without a display the game says why in one line and stops with 1, never with
        // Qt's abort.
        {"no DISPLAY",
         {},
         withoutDisplay(),
         1,
         "",
         "tarnel: there is no display to show the game on (DISPLAY is not set).\n"},
        {"no server there",
         {},
         withoutDisplay({{"DISPLAY", std::string(":177")}}),
         1,
         "",
         "tarnel: cannot open the display ':177'\n"},
        {"empty DISPLAY",
         {},
         withoutDisplay({{"DISPLAY", std::string()}}),
         1,
         "",
         "tarnel: cannot open the display ''\n"},
        {"unknown host",
         {},
         withoutDisplay({{"DISPLAY", std::string("nosuchhost.invalid:0")}}),
         1,
         "",
         "tarnel: cannot open the display 'nosuchhost.invalid:0'\n"},
        {"X11 asked for, no server",
         {},
         withoutDisplay({{"DISPLAY", std::string(":177")}, {"QT_QPA_PLATFORM", "xcb"}}),
         1,
         "",
         "tarnel: cannot open the display ':177'\n"},
        {"a display option",
         {"-display", ":178"},
         withoutDisplay(),
         1,
         "",
         "tarnel: cannot open the display ':178'\n"},
        // A Wayland session without X, where Qt could not run either.
        {"Wayland only, no compositor",
         {},
         withoutDisplay({{"WAYLAND_DISPLAY", std::string("wayland-177")},
                         {"XDG_RUNTIME_DIR", folder.dir.string()}}),
         1,
         "",
         "tarnel: cannot open the Wayland display 'wayland-177'" + noWaylandPlatform + "\n"},
        {"Wayland asked for, no compositor",
         {},
         withoutDisplay({{"QT_QPA_PLATFORM", std::string("wayland")},
                         {"XDG_RUNTIME_DIR", folder.dir.string()}}),
         1,
         "",
         "tarnel: cannot open the Wayland display 'wayland-0'" + noWaylandPlatform + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = runGame(folder, c.args, c.env);
        EXPECT_EQ(o.status, c.status);
        if (c.out.empty())
            EXPECT_EQ(o.out, "");
        else
            EXPECT_EQ(o.out.substr(0, c.out.size()), c.out) << o.out;
        EXPECT_EQ(o.err, c.err);
        // Nothing was started: the rules file is written by a launch only.
        EXPECT_FALSE(std::filesystem::exists(folder.path("RulesDict.dict")));
    }
}

TEST(CommandLine, CheckListsEveryProblemWithItsRuleSetAndKeyPath) {
    GameFolder folder;
    writeText(folder.path("faults.dict"), kThreeFaults);
    const Outcome faults =
        runGame(folder, {"--check", folder.path("faults.dict")}, withoutDisplay());
    EXPECT_EQ(faults.status, 1);
    EXPECT_EQ(faults.out,
              "Tiles: BoardWidth: a string where an integer is expected (line 7)\n"
              "Tiles: SupportedEvents[1].ActionList[0].Amount: a string where an integer is "
              "expected (line 16)\n"
              "Broken: a string where a dictionary is expected (line 25)\n" +
                  folder.path("faults.dict") + ": 3 problems in 2 of 3 rule sets\n");
    EXPECT_EQ(faults.err, "");

    // The game's own file, as a launch writes it: nothing to report.
    {
        platform::HeadlessToolkit headless(folder.dir.string());
        TarnelAppDelegate controller(headless);
        controller.createTestRulesDict();
    }
    ASSERT_TRUE(std::filesystem::exists(folder.path("RulesDict.dict")));
    const Outcome own = runGame(folder, {"--check"}, withoutDisplay());
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.out, folder.path("RulesDict.dict") + ": no problems in 2 rule sets\n");

    // Not a dictionary of rule sets at all.
    writeText(folder.path("list.dict"), "<plist><array/></plist>");
    const Outcome list = runGame(folder, {"--check", folder.path("list.dict")}, withoutDisplay());
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.out, folder.path("list.dict") +
                            ": its top level is array, not a dictionary of rule sets\n" +
                            folder.path("list.dict") + ": 1 problem; no rule set checked\n");

    // More colours than have a colour of their own, as more shapes than have a look.
    const std::string rainbow = TARNEL_TEST_DATA "/rules/255-colours.dict";
    const Outcome colours = runGame(folder, {"--check", rainbow}, withoutDisplay());
    EXPECT_EQ(colours.status, 1);
    EXPECT_EQ(colours.out,
              "Rainbow: NumColors: 255, but only colours 1 to 10 can be drawn (10 is used) (line "
              "13)\n" +
                  rainbow + ": 1 problem in 1 of 1 rule set\n");
}

// On an 8-bit display the windows would come up black, with an alert nobody can read waiting
// for an answer: the game says why in one line before its toolkit starts, and stops.
TEST(Launch, OnADisplayWithoutTrueColourTheGameSaysSoInOneLineAndEndsWithStatus1) {
    XServer x(true, "1280x1024x8");
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    GameFolder folder;
    const std::string line =
        "tarnel: the display '" + x.display + "' has no true-colour visual (depth 8)\n";
    const Outcome plain = runGame(folder, {}, kOnDisplay(x));
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, line);
    EXPECT_EQ(plain.out, "");
    // Named on the command line, and with the game named too: the same line.
    const Outcome named = runGame(folder, {"-display", x.display, "--game", "Zorede"},
                                  {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, line);
    EXPECT_FALSE(std::filesystem::exists(folder.path("RulesDict.dict"))) << "nothing started";
}

TEST(Launch, WithoutADisplayForTheBitmapFontTheGameSaysSoAndEndsWithStatus1) {
    // Qt reaches its display from the command line; the bitmap font would look for DISPLAY,
    // which is not set, and end the game at its first text. The launch finds out first.
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    GameFolder folder;
    Child game({"env", "-u", "DISPLAY", folder.path("tarnel"), "-display", x.display},
               {{"QT_QPA_PLATFORM", "xcb"}}, folder.path("out.txt"), folder.path("err.txt"));
    std::vector<std::string> shown;
    for (int i = 0; i < 200 && shown.size() < 2; ++i) {
        shown = visibleWindows(x.display, ".", 100);
        if (shown.size() < 2) usleep(100000);
    }
    ASSERT_GE(shown.size(), 2u) << "the selection window and the alert\n"
                                << slurp(folder.path("err.txt"));
    EXPECT_EQ(game.waitForExit(300), -1) << "it waits for the alert to be answered";
    run("DISPLAY=" + x.display + " xdotool key Return");
    EXPECT_EQ(game.waitForExit(10000), 1);
    EXPECT_NE(slurp(folder.path("err.txt")).find("no OpenGL context"), std::string::npos);
}

TEST(Launch, AGameNamedOnTheCommandLineStartsWithoutTheSelectionWindow) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    GameFolder folder;
    {
        // DeVoreva: in the file, not offered by the selection window.
        Child game({folder.path("tarnel"), "--game", "DeVoreva"}, kOnDisplay(x),
                   folder.path("out.txt"), folder.path("err.txt"));
        ASSERT_FALSE(waitForGameWindow(x.display, 20000).empty()) << slurp(folder.path("err.txt"));
        // The game's start event runs on its first tick, which a loaded machine may hold back.
        bool started = false;
        for (int i = 0; i < 200 && !started; ++i) {
            started =
                slurp(folder.path("out.txt")).find("processing event 1\n") != std::string::npos;
            if (!started) usleep(50000);
        }
        EXPECT_TRUE(started) << "the game started";
        usleep(300000);
        EXPECT_EQ(visibleWindows(x.display, ".", 0).size(), 1u) << "the game window alone";
        xdotoolOn(x.display, "mousemove 1 1 key ctrl+q");
        EXPECT_EQ(game.waitForExit(10000), 0);
    }
    const Outcome unknown = runGame(folder, {"--game", "Nope"}, kOnDisplay(x));
    EXPECT_EQ(unknown.status, 2);
    // Qt may add a line of its own before it.
    const std::string told = "tarnel: there is no rule set named \"Nope\" in " +
                             folder.path("RulesDict.dict") + ". Its rule sets:\n  Zorede\n" +
                             "  DeVoreva\n";
    EXPECT_NE(unknown.err.find(told), std::string::npos) << unknown.err;
}

namespace {

// Waits until the game's standard output holds `text`.
bool waitForOutput(const GameFolder& folder, const std::string& text, int ms) {
    for (int waited = 0; waited <= ms; waited += 50) {
        if (slurp(folder.path("out.txt")).find(text) != std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

// Two rule sets whose starts say which ran: event 4242 starts "Mine", 4343 "Theirs".
const char* const kTwoOfMine = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Mine</key>
	<dict>
		<key>GameName</key><string>Mine</string>
		<key>BoardWidth</key><integer>4</integer>
		<key>BoardHeight</key><integer>4</integer>
		<key>SetupRandomFill</key><integer>1</integer>
		<key>SupportedEvents</key>
		<array>
			<dict><key>EventID</key><integer>4242</integer><key>EventType</key><integer>8</integer></dict>
		</array>
	</dict>
	<key>Theirs</key>
	<dict>
		<key>GameName</key><string>Theirs</string>
		<key>SupportedEvents</key>
		<array>
			<dict><key>EventID</key><integer>4343</integer><key>EventType</key><integer>8</integer></dict>
		</array>
	</dict>
</dict>
</plist>
)";

}  // namespace

TEST(Launch, ARulesFileOnTheCommandLineStartsItsGameWithoutTheSelectionWindow) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    GameFolder folder;
    writeText(folder.path("mine.tarnel"), kTwoOfMine);
    struct Case {
        std::vector<std::string> args;
        std::string started;
    };
    for (const Case& c : std::vector<Case>{
             {{folder.path("mine.tarnel")}, "processing event 4242\n"},
             {{"--game", "Theirs", folder.path("mine.tarnel")}, "processing event 4343\n"}}) {
        SCOPED_TRACE(c.started);
        std::vector<std::string> args{folder.path("tarnel")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Child game(args, kOnDisplay(x), folder.path("out.txt"), folder.path("err.txt"));
        ASSERT_FALSE(waitForGameWindow(x.display, 20000).empty()) << slurp(folder.path("err.txt"));
        EXPECT_TRUE(waitForOutput(folder, c.started, 10000)) << slurp(folder.path("out.txt"));
        usleep(300000);
        EXPECT_EQ(visibleWindows(x.display, ".", 0).size(), 1u) << "the game window alone";
        xdotoolOn(x.display, "mousemove 1 1 key ctrl+q");
        EXPECT_EQ(game.waitForExit(10000), 0);
    }
    // A rule set the file does not hold: its names are listed.
    const Outcome unknown =
        runGame(folder, {"--game", "Nope", folder.path("mine.tarnel")}, kOnDisplay(x));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("tarnel: there is no rule set named \"Nope\" in " +
                               folder.path("mine.tarnel") + ". Its rule sets:\n  Mine\n  Theirs\n"),
              std::string::npos)
        << unknown.err;
}

TEST(Launch, ARulesFileWithProblemsPrintsThemAndShowsThemInAnAlertThenPlays) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    GameFolder folder;
    writeText(folder.path("faults.dict"), kThreeFaults);
    Child game({folder.path("tarnel"), folder.path("faults.dict")}, kOnDisplay(x),
               folder.path("out.txt"), folder.path("err.txt"));
    const std::string lines =
        "Tiles: BoardWidth: a string where an integer is expected (line 7)\n"
        "Tiles: SupportedEvents[1].ActionList[0].Amount: a string where an integer is "
        "expected (line 16)\n"
        "Broken: a string where a dictionary is expected (line 25)\n" +
        folder.path("faults.dict") + ": 3 problems in 2 of 3 rule sets\n";
    ASSERT_TRUE(waitForOutput(folder, lines, 20000)) << slurp(folder.path("out.txt"));
    ASSERT_FALSE(visibleWindows(x.display, "^Problems in the rules file$", 10000).empty())
        << "the alert";
    usleep(300000);
    xdotoolOn(x.display, "key Return");
    EXPECT_FALSE(waitForGameWindow(x.display, 10000).empty()) << "Tiles starts once it is read";
    xdotoolOn(x.display, "mousemove 1 1 key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0) << slurp(folder.path("err.txt"));
}

TEST(Launch, SigtermSigintAndSighupEndTheGameCleanlyAlsoDuringAnAlert) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool alert : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (alert ? " during the alert" : ""));
            GameFolder folder;
            if (alert) writeText(folder.path("RulesDict.dict"), kRanksAtStart);
            Child game({folder.path("tarnel"), "--game", "Zorede"}, kOnDisplay(x),
                       folder.path("out.txt"), folder.path("err.txt"));
            ASSERT_FALSE(waitForGameWindow(x.display, 20000).empty())
                << slurp(folder.path("err.txt")) << slurp(folder.path("out.txt"));
            if (alert) {
                ASSERT_TRUE(waitForWindows(x.display, 2, 10000)) << "the alert";
            }
            usleep(300000);
            game.signal(sig);
            // Ended by itself, as a shell reports a signal, not killed by it.
            EXPECT_EQ(game.waitForExit(10000), 128 + sig) << slurp(folder.path("err.txt"));
            EXPECT_FALSE(game.killed());
            if (alert) {
                // The score was kept, in a whole file.
                const plist::ReadResult scores = plist::readFile(folder.path("BestScores.dict"));
                ASSERT_TRUE(scores.ok) << scores.error;
                const plist::Value* entries = scores.value.find("Zorede");
                ASSERT_NE(entries, nullptr);
                EXPECT_EQ(entries->asArray().size(), 1u);
            }
        }
    }
}

// A game over that checks for completion again: on a board of one cell there is never a move,
// so each run of it would queue it once more.
const char* const kGameOverAgain = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Zorede</key>
	<dict>
		<key>GameName</key><string>Zorede</string>
		<key>BoardWidth</key><integer>1</integer>
		<key>BoardHeight</key><integer>1</integer>
		<key>SetupRandomFill</key><integer>1</integer>
		<key>SquareShapes</key><integer>1</integer>
		<key>SupportedEvents</key>
		<array>
			<dict>
				<key>EventID</key><integer>1</integer>
				<key>EventType</key><integer>8</integer>
				<key>ActionList</key>
				<array>
					<dict><key>ActionID</key><integer>1</integer><key>ActionType</key><integer>21</integer></dict>
				</array>
			</dict>
			<dict>
				<key>EventID</key><integer>2</integer>
				<key>EventType</key><integer>11</integer>
				<key>ActionList</key>
				<array>
					<dict><key>ActionID</key><integer>3</integer><key>ActionType</key><integer>21</integer></dict>
					<dict><key>ActionID</key><integer>2</integer><key>ActionType</key><integer>23</integer>
						<key>Message</key><string>Over</string></dict>
				</array>
			</dict>
		</array>
	</dict>
</dict>
</plist>
)";

TEST(Launch, AGameOverThatQueuesItselfAlertsOnceAndASignalAtTheAlertEndsTheGame) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "the alert answered" : "SIGTERM at the alert");
        GameFolder folder;
        writeText(folder.path("RulesDict.dict"), kGameOverAgain);
        Child game({folder.path("tarnel"), "--game", "Zorede"}, kOnDisplay(x),
                   folder.path("out.txt"), folder.path("err.txt"));
        ASSERT_FALSE(waitForGameWindow(x.display, 20000).empty()) << slurp(folder.path("err.txt"));
        ASSERT_TRUE(waitForWindows(x.display, 2, 10000)) << "the game over's alert";
        usleep(300000);
        if (answer) {
            xdotoolOn(x.display, "key Return");
            for (int i = 0; i < 100 && visibleWindows(x.display, ".", 0).size() > 1; ++i)
                usleep(50000);
            // No second alert comes: the board's game ended once.
            usleep(1000000);
            EXPECT_EQ(visibleWindows(x.display, ".", 0).size(), 1u);
            const std::string out = slurp(folder.path("out.txt"));
            size_t runs = 0;
            for (size_t at = out.find("processing event 2\n"); at != std::string::npos;
                 at = out.find("processing event 2\n", at + 1))
                ++runs;
            EXPECT_EQ(runs, 1u) << out;
            xdotoolOn(x.display, "key ctrl+q");
            EXPECT_EQ(game.waitForExit(10000), 0);
        } else {
            game.signal(SIGTERM);
            // Ended by itself and at once, not after a backlog of alerts.
            EXPECT_EQ(game.waitForExit(5000), 128 + SIGTERM) << slurp(folder.path("err.txt"));
            EXPECT_FALSE(game.killed());
        }
    }
}

// A window manager that crashed or was killed leaves its check window named on the root
// window; the game starts and draws all the same (the bitmap font's set-up looked at that
// window and ended the process).
TEST(Launch, AWindowManagerThatWentAwayLeavesNoObstacle) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    if (!haveOpenbox()) GTEST_SKIP() << "openbox is not installed";
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    {
        WindowManager wm(x.display);
        ASSERT_TRUE(wm.running());
    }
    ASSERT_NE(run("DISPLAY=" + x.display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>&1")
                  .find("window id"),
              std::string::npos)
        << "the manager left no stale check window behind";
    GameFolder folder;
    Child game({folder.path("tarnel"), "--game", "Zorede"}, kOnDisplay(x), folder.path("out.txt"),
               folder.path("err.txt"));
    ASSERT_FALSE(waitForGameWindow(x.display, 20000).empty()) << slurp(folder.path("err.txt"));
    // The board, its name and score drawn: still running.
    EXPECT_EQ(game.waitForExit(1500), -1) << slurp(folder.path("err.txt"));
    xdotoolOn(x.display, "mousemove 1 1 key ctrl+q");
    EXPECT_EQ(game.waitForExit(10000), 0) << slurp(folder.path("err.txt"));
}

// A decimal-comma locale (the player's LC_ALL, LC_NUMERIC or LANG) changes nothing the game
// reads from its files: the board of a number, as the real game shows it, is the board of the
// "C" locale to the pixel. Read with the C library's own conversions there, every gem's model
// stopped at the decimal point and came out flat.
TEST(Launch, UnderADecimalCommaTheBoardIsTheBoardOfTheCLocale) {
    if (!haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    {
        testsupport::ScopedLocale probe(testsupport::kDecimalComma);
        if (!probe.ok()) GTEST_SKIP() << testsupport::noDecimalComma();
    }
    XServer x(true);
    ASSERT_FALSE(x.display.empty());
    GameFolder folder;
    const std::string screen = folder.path("screen.png");
    // The game window's picture once it has stopped changing or, given `want`, once it is that.
    auto board = [&](const char* locale, const QImage* want) {
        Environment env = kOnDisplay(x);
        env.emplace_back("LC_ALL", locale);
        env.emplace_back("LOCPATH", testsupport::decimalCommaFolder());
        // The numbers' locale only: the menus and the status line stay in English.
        env.emplace_back("LANGUAGE", "en");
        Child game({folder.path("tarnel"), "--game", "Zorede", "--board", "4242"}, env,
                   folder.path("out.txt"), folder.path("err.txt"));
        const std::string id = waitForGameWindow(x.display, 20000);
        if (id.empty()) return QImage();
        // The pointer off the board: no outline over it.
        xdotoolOn(x.display, "mousemove 1 1");
        for (int i = 0; i < 200; ++i) {
            if (slurp(folder.path("out.txt")).find("processing event 1\n") != std::string::npos)
                break;
            usleep(50000);
        }
        QImage shot;
        std::vector<QImage> last;
        for (int i = 0; i < 100; ++i) {
            const Geometry g = geometryOf(x.display, id);
            run("DISPLAY=" + x.display + " import -window root " + screen + " 2>/dev/null");
            shot = QImage(QString::fromStdString(screen)).copy(g.x, g.y, g.width, g.height);
            last.push_back(shot);
            if (want ? shot == *want
                     : last.size() >= 3 && last[last.size() - 2] == shot &&
                           last[last.size() - 3] == shot)
                break;
            usleep(200000);
        }
        xdotoolOn(x.display, "key ctrl+q");
        EXPECT_EQ(game.waitForExit(10000), 0) << locale << "\n" << slurp(folder.path("err.txt"));
        return shot;
    };
    const QImage inC = board("C", nullptr);
    ASSERT_FALSE(inC.isNull()) << slurp(folder.path("err.txt"));
    ASSERT_GE(inC.width(), 1024);
    const QImage withComma = board(testsupport::kDecimalComma, &inC);
    ASSERT_FALSE(withComma.isNull()) << slurp(folder.path("err.txt"));
    if (withComma != inC) {
        const std::string kept = TARNEL_BINARY_DIR "/locale-board";
        std::filesystem::create_directories(kept);
        inC.save(QString::fromStdString(kept + "/board-C.png"));
        withComma.save(QString::fromStdString(kept + "/board-decimal-comma.png"));
        ADD_FAILURE() << "the board under " << testsupport::kDecimalComma
                      << " is not the board under C; pictures in " << kept;
    }
}
