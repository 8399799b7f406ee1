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
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// A child process, stopped (SIGKILL) if the test ends before it does.
class Child {
  public:
    Child(std::vector<std::string> argv, std::vector<std::pair<std::string, std::string>> env,
          const std::string& outFile = "/dev/null", const std::string& errFile = "/dev/null") {
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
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
    // The exit status, or -1 when it is still running after the time given.
    int waitForExit(int ms) {
        for (int waited = 0; waited <= ms; waited += 20) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// An X server of the test's own, with or without GLX.
class XServer {
  public:
    explicit XServer(bool glx) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", glx ? "+extension" : "-extension", "GLX", nullptr);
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
