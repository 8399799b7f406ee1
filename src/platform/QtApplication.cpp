// The application: the command line, Qt's event loop, and the toolkit the game runs on.
#include "platform/QtApplication.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/HeadlessToolkit.h"
#include "platform/Plist.h"
#include "platform/QtToolkit.h"
#include "platform/QtTranslations.h"

#ifndef TARNEL_VERSION
#define TARNEL_VERSION "0"
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// The command line

struct CommandLine {
    enum class Mode { Play, Help, Version, Check, Error } mode = Mode::Play;
    std::string error;      // for Mode::Error: the message, without the program's name
    std::string helpText;   // for Mode::Help
    std::string checkFile;  // for Mode::Check: the file as bytes; "" for the game's own
    std::optional<std::string> game;
    std::optional<std::string> rulesFile;  // for Mode::Play: a rules file to play, as bytes
    std::optional<uint32_t> board;
    std::optional<std::string> size;      // --size, as written
    std::optional<std::string> platform;  // Qt's own -platform and -display, which Qt reads
    std::optional<std::string> display;   // from the arguments itself
};

// A whole number from 0 to 2^32 - 1, digits only.
std::optional<uint32_t> boardNumber(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(n);
}

// `translated`: the help's own texts are in the player's language (an application object with
// the translations installed exists).
CommandLine parseCommandLine(int argc, char** argv, bool translated = false) {
    CommandLine cl;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        platform::filesInXdgData()
            ? QCoreApplication::translate(
                  "CommandLine",
                  "Tarnel, a puzzle game of tile boards. Its games are rule sets in "
                  "RulesDict.dict, in "
                  "$XDG_DATA_HOME/tarnel (~/.local/share/tarnel); without options the selection "
                  "window offers them.")
            : QCoreApplication::translate(
                  "CommandLine",
                  "Tarnel, a puzzle game of tile boards. Its games are rule sets in "
                  "RulesDict.dict, "
                  "beside the game; without options the selection window offers them."));
    // Qt's own options (-platform, -display, ...) come with one dash, as Qt reads them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption check(
        QStringLiteral("check"),
        QCoreApplication::translate(
            "CommandLine",
            "Check a rules file (the game's own when no FILE is given) without "
            "starting the game: every value the game cannot use is listed with its "
            "rule set and key path. Exits with 0 when there is nothing to report, "
            "1 otherwise."));
    const QCommandLineOption game(
        QStringLiteral("game"),
        QCoreApplication::translate(
            "CommandLine",
            "Start the rule set NAME (any in the rules file) at once, without the "
            "selection window."),
        QStringLiteral("NAME"));
    const QCommandLineOption board(
        QStringLiteral("board"),
        QCoreApplication::translate("CommandLine", "Start with board number N (0 or more)."),
        QStringLiteral("N"));
    parser.addOption(check);
    parser.addOption(game);
    parser.addOption(board);
    const QCommandLineOption size(
        QStringLiteral("size"),
        QCoreApplication::translate("CommandLine",
                                    "Play boards W wide and H high in C colours (e.g. 12x10x5), or "
                                    "'Standard' for the rule set as written."),
        QStringLiteral("WxHxC"));
    parser.addOption(size);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate("CommandLine",
                                    "A rules file to play (its first rule set, or the one --game "
                                    "names), or to check with --check."),
        QStringLiteral("[FILE]"));

    // Accepted and left to Qt, which reads them from the arguments as well.
    const char* const qtValued[] = {"platform",      "platformpluginpath",
                                    "platformtheme", "plugin",
                                    "qmljsdebugger", "qwindowgeometry",
                                    "geometry",      "qwindowicon",
                                    "qwindowtitle",  "session",
                                    "display",       "style",
                                    "stylesheet"};
    const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : qtValued) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    if (!parser.parse(arguments)) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = parser.errorText().toStdString();
        return cl;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        if (!translated) {
            // The usage line names the program as called; the help is in the player's
            // language.
            QCoreApplication core(argc, argv);
            platform::installTranslations(core);
            return parseCommandLine(argc, argv, true);
        }
        cl.mode = CommandLine::Mode::Help;
        cl.helpText = parser.helpText().toStdString();
        return cl;
    }
    if (parser.isSet(version)) {
        cl.mode = CommandLine::Mode::Version;
        return cl;
    }

    const QStringList files = parser.positionalArguments();
    if (parser.isSet(check)) {
        if (files.size() > 1) {
            cl.mode = CommandLine::Mode::Error;
            cl.error = "--check takes one file, not " + std::to_string(files.size()) + ".";
            return cl;
        }
        if (parser.isSet(game) || parser.isSet(board)) {
            cl.mode = CommandLine::Mode::Error;
            cl.error = "--check starts no game: give --game and --board without it.";
            return cl;
        }
        cl.mode = CommandLine::Mode::Check;
        if (!files.isEmpty()) {
            // The file's name as the bytes given, whatever their encoding.
            for (int i = argc - 1; i > 0; --i)
                if (arguments[i] == files.front()) {
                    cl.checkFile = argv[i];
                    break;
                }
            if (cl.checkFile.empty()) {
                cl.mode = CommandLine::Mode::Error;
                cl.error = "--check needs a file name that is not empty.";
            }
        }
        return cl;
    }
    if (files.size() > 1) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = "Give one rules file to play, not " + std::to_string(files.size()) + ".";
        return cl;
    }
    if (!files.isEmpty()) {
        for (int i = argc - 1; i > 0; --i)
            if (arguments[i] == files.front()) {
                cl.rulesFile = std::string(argv[i]);
                break;
            }
        if (!cl.rulesFile || cl.rulesFile->empty()) {
            cl.mode = CommandLine::Mode::Error;
            cl.error = "A rules file to play needs a name that is not empty.";
            return cl;
        }
    }
    if (parser.isSet(game)) cl.game = parser.value(game).toStdString();
    if (parser.isSet(board)) {
        const std::string text = parser.value(board).toStdString();
        cl.board = boardNumber(text);
        if (!cl.board) {
            cl.mode = CommandLine::Mode::Error;
            cl.error = "--board needs a whole number from 0 to 4294967295, not '" + text + "'.";
            return cl;
        }
    }
    if (parser.isSet(size)) cl.size = parser.value(size).toStdString();
    if (parser.isSet(QStringLiteral("platform")))
        cl.platform = parser.value(QStringLiteral("platform")).toStdString();
    if (parser.isSet(QStringLiteral("display")))
        cl.display = parser.value(QStringLiteral("display")).toStdString();
    return cl;
}

// ---------------------------------------------------------------------------------------------
// The display

// The connection that tried the display. It stays open until Qt has its own: an X server
// whose last client leaves resets itself, and Qt's connection would then fail during the reset.
struct Probe {
    xcb_connection_t* connection = nullptr;
    Probe() = default;
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { close(); }
    void close() {
        if (connection) xcb_disconnect(connection);
        connection = nullptr;
    }
};

// Qt aborts too when it cannot run on Wayland and has no X server to fall back on: without its
// Wayland platform (a separate package) or without a compositor at the socket. False when the
// game cannot run there (the line is printed).
bool waylandReachable(const std::string& name) {
    QStringList folders;
    for (const QString& dir : QCoreApplication::libraryPaths())
        folders << dir + QStringLiteral("/platforms");
    if (const char* own = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << QFile::decodeName(own);
    bool plugin = false;
    for (const QString& dir : folders)
        plugin = plugin || !QDir(dir).entryList({QStringLiteral("libqwayland*")}).isEmpty();
    if (!plugin) {
        std::fprintf(stderr,
                     "tarnel: cannot open the Wayland display '%s' (Qt's Wayland platform is not "
                     "installed)\n",
                     name.c_str());
        return false;
    }
    if (std::getenv("WAYLAND_SOCKET")) return true;  // a connection handed over by its parent
    std::string path = name;
    if (path.empty() || path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        path = runtime && *runtime ? std::string(runtime) + "/" + name : std::string();
    }
    bool reachable = false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!path.empty() && path.size() < sizeof address.sun_path) {
        path.copy(address.sun_path, path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        reachable =
            fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!reachable)
        std::fprintf(stderr, "tarnel: cannot open the Wayland display '%s'\n", name.c_str());
    return reachable;
}

// The depth of the deepest true-colour visual of 15 bits or more on the screen, or 0 when the
// screen has none; *deepest is then the depth of its deepest visual of any kind.
int trueColourDepth(xcb_connection_t* connection, int screenNumber, int* deepest) {
    *deepest = 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem <= 0) return 0;
    *deepest = screens.data->root_depth;
    int found = 0;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screens.data); d.rem > 0;
         xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
             xcb_visualtype_next(&v)) {
            *deepest = std::max<int>(*deepest, d.data->depth);
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && d.data->depth >= 15)
                found = std::max<int>(found, d.data->depth);
        }
    }
    return found;
}

// Qt aborts (status 134) when its X11 platform cannot reach the X server. The connection is
// tried first, so that the player reads why in one line and the status is 1. So is a display
// without true colour (an 8-bit one), where the game's windows would come up black and an
// alert nobody can read would wait. False when the game cannot run here (the line is printed).
bool displayReachable(const CommandLine& cl, Probe& probe) {
    std::string platform = cl.platform.value_or("");
    if (platform.empty()) {
        const char* env = std::getenv("QT_QPA_PLATFORM");
        platform = env ? env : "";
    }
    // "xcb:option" or a list "xcb;wayland": the first platform is the one tried first.
    platform = platform.substr(0, platform.find(';'));
    platform = platform.substr(0, platform.find(':'));
    const char* displayEnv = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (platform.empty()) {
        if (!cl.display && !displayEnv) {
            if (wayland && *wayland) return waylandReachable(wayland);  // nothing to fall back on
            std::fprintf(stderr,
                         "tarnel: there is no display to show the game on (DISPLAY is not set).\n");
            return false;
        }
        // A Wayland session runs Qt on Wayland, whatever DISPLAY says.
        const char* session = std::getenv("XDG_SESSION_TYPE");
        if (wayland && *wayland && session && std::string(session) == "wayland") return true;
    } else if (platform == "wayland") {
        return waylandReachable(wayland && *wayland ? wayland : "wayland-0");
    } else if (platform != "xcb") {
        return true;  // offscreen, eglfs, ...: no X server involved
    }
    if (!cl.display && !displayEnv) {
        std::fprintf(stderr,
                     "tarnel: there is no display to show the game on (DISPLAY is not set).\n");
        return false;
    }
    const std::string name = cl.display ? *cl.display : std::string(displayEnv);
    // An empty name would make libxcb fall back to DISPLAY; there is nothing to try.
    bool reachable = false;
    int screenNumber = 0;
    if (!name.empty()) {
        probe.connection = xcb_connect(name.c_str(), &screenNumber);
        reachable = probe.connection && !xcb_connection_has_error(probe.connection);
        if (!reachable) probe.close();
    }
    if (!reachable) {
        std::fprintf(stderr, "tarnel: cannot open the display '%s'\n", name.c_str());
        return false;
    }
    int deepest = 0;
    if (trueColourDepth(probe.connection, screenNumber, &deepest) == 0) {
        std::fprintf(stderr, "tarnel: the display '%s' has no true-colour visual (depth %d)\n",
                     name.c_str(), deepest);
        probe.close();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// SIGTERM, SIGINT and SIGHUP (a logout, a closed terminal): the event loop ends as with Quit, so
// files are never left half written.

int signalPipe[2] = {-1, -1};
volatile sig_atomic_t endingSignal = 0;
bool ending = false;

extern "C" void onEndingSignal(int sig) {
    if (endingSignal) {
        // Asked again while the first request waits: the game does not answer, so it ends now.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    endingSignal = sig;
    const int saved = errno;
    const unsigned char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Installs the handlers; the event loop learns of a signal through a pipe, as a signal
// handler may not call into Qt.
void endOnSignals(QObject* owner) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        unsigned char buffer[16];
        while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        // Every loop ends, an alert's too: the alert returns as if answered, and no other
        // shows.
        ending = true;
        QCoreApplication::exit(128 + endingSignal);
    });
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

void restoreSignals() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
}

}  // namespace

bool platform::applicationEnding() {
    return ending;
}

void platform::exitApplication(int status) {
    ending = true;
    QCoreApplication::exit(status);
}

int platform::runApplication(int argc, char** argv, Application& application) {
    const CommandLine cl = parseCommandLine(argc, argv);
    switch (cl.mode) {
        case CommandLine::Mode::Error:
            // As Qt's parser says it, with the status for a wrong use of the command.
            std::fprintf(stderr, "tarnel: %s\n", cl.error.c_str());
            return 2;
        case CommandLine::Mode::Help:
            std::fputs(cl.helpText.c_str(), stdout);
            return 0;
        case CommandLine::Mode::Version:
            std::printf("Tarnel %s\n", TARNEL_VERSION);
            return 0;
        case CommandLine::Mode::Check: {
            // No display: the rules path is the game's, the game's toolkit a headless one.
            QCoreApplication core(argc, argv);
            HeadlessToolkit toolkit(QtToolkit::filesFolderPath());
            return application.checkRulesFile(toolkit, cl.checkFile);
        }
        case CommandLine::Mode::Play:
            break;
    }
    if (cl.size) {
        const std::string wrong = application.askBoardSize(*cl.size);
        if (!wrong.empty()) {
            std::fprintf(stderr, "tarnel: %s\n", wrong.c_str());
            return 2;
        }
    }
    if (cl.rulesFile) {
        // A file that cannot be read is said before any window shows; what its rule sets get
        // wrong, the game shows once it runs.
        const plist::ReadResult read = plist::readFile(*cl.rulesFile);
        if (!read.ok) {
            std::string why = read.reason.empty() ? "it is not a property list" : read.reason;
            std::fprintf(stderr, "tarnel: cannot read the rules file %s: %s\n",
                         cl.rulesFile->c_str(), why.c_str());
            return 1;
        }
    }

    Probe probe;
    if (!displayReachable(cl, probe)) return 1;

    QApplication app(argc, argv);
    probe.close();
    // Our own texts, and Qt's, in the player's language; stdout stays English.
    installTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    QApplication::setApplicationVersion(QStringLiteral(TARNEL_VERSION));
    // The desktop matches the windows to the menu entry by this name (on Wayland only so), and
    // shows the gem in the task bar and the window switcher.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNEL_APP_ID));
    QIcon icon;
    for (const char* size : {"48", "128", "256"})
        icon.addFile(QStringLiteral(":/icons/tarnel-%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    // The selection window closes when a game starts; that is no reason to stop. Quitting is
    // the Quit item's job, or closing the selection window before any game.
    app.setQuitOnLastWindowClosed(false);
    endOnSignals(&app);

    int status = 0;
    {
        QtToolkit toolkit;
        setSharedToolkit(&toolkit);
        toolkit.onQuit([] { QCoreApplication::quit(); });

        // A game named on the command line starts at once; the selection window never shows.
        if (!cl.game && !cl.rulesFile) toolkit.showSelectionWindow();

        if (cl.rulesFile) application.playRulesFile(*cl.rulesFile);
        application.buildGame(toolkit, cl.game, cl.board);
        // Launching completes once the loop runs, as a desktop application's does.
        QTimer::singleShot(0, &app, [&application] { application.finishLaunching(); });
        status = app.exec();
        setSharedToolkit(nullptr);
        application.destroyGame();
    }
    restoreSignals();
    return status;
}
