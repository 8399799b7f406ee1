// A frame of drawing in a real OpenGL context (run it on an X server, e.g.
// tests/support/with-xvfb build/bench/Drawing_bench): the board at several sizes with the 3D
// piece model, with and without a selection, and the best-score screen. Each frame ends with
// glFinish so that the renderer's own work is counted; "per piece" is the frame time divided
// by the number of pieces drawn.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "GLTestContext.h"
#include "TarnelAppDelegate.h"
#include "platform/HeadlessToolkit.h"

namespace {

class BenchGLView : public platform::GLView {
  public:
    explicit BenchGLView(testsupport::GLTestContext& gl) : gl_(gl) {}
    bool makeCurrent() override {
        gl_.makeCurrent();
        return true;
    }
    void flushBuffer() override { ++frames_; }
    uint64_t framesPresented() const override { return frames_; }

  private:
    testsupport::GLTestContext& gl_;
    uint64_t frames_ = 0;
};

class BenchWindow : public platform::GameWindow {
  public:
    explicit BenchWindow(testsupport::GLTestContext& gl) : view_(gl) {}
    void makeKeyAndOrderFront() override {}
    void orderOut() override {}
    bool isVisible() const override { return true; }
    platform::GLView& glView() override { return view_; }
    bool hasPendingInput() const override { return false; }
    std::optional<platform::InputEvent> takeNextInput() override { return std::nullopt; }
    void setInputListener(std::function<void()>) override {}
    bool currentEventIsKeyDown() const override { return false; }
    void mouseLocationOnScreen(float& x, float& y) const override { x = 500, y = 400; }

  private:
    BenchGLView view_;
};

// One context and one controller for the whole run, with the game's picture loaded.
struct Scene {
    Scene() : window(gl), controller(toolkit) {
        testsupport::ensureGlut();
        platform::setSharedToolkit(&toolkit);
        controller.gameWindow = &window;
        controller.loadBGTexture();
    }
    testsupport::GLTestContext gl;
    BenchWindow window;
    platform::HeadlessToolkit toolkit;
    TarnelAppDelegate controller;
};

// Made after the application object and released before it.
std::unique_ptr<Scene> theScene;
Scene& scene() {
    return *theScene;
}

void setBoard(int width, int height, bool selectAll) {
    TarnelAppDelegate& c = scene().controller;
    c.clearPieceSprites(0);
    auto game = std::make_unique<GameInfo>();
    game->boardSpec.boardWidth = static_cast<uint8_t>(width);
    game->boardSpec.boardHeight = static_cast<uint8_t>(height);
    game->pieceSpec.squareShapes = 1;
    game->gameName = "Zorede";
    game->score = 1234;
    game->boardSpec.pieces.resize(static_cast<size_t>(width) * height);
    uint32_t id = 1;
    for (BoardPiece& p : game->boardSpec.pieces) {
        p.pieceID = id++;
        p.shape = 1;
        p.red = (id % 3) == 0, p.green = (id % 3) == 1, p.blue = (id % 3) == 2;
        p.selected = selectAll;
    }
    c.gameInfo = std::move(game);
}

void BM_DrawBoard(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    setBoard(width, height, state.range(2) != 0);
    TarnelAppDelegate& c = scene().controller;
    if (!scene().gl.ok()) {
        state.SkipWithError("no OpenGL context (run on an X server)");
        return;
    }
    c.drawBoard();  // loads and scales the model once
    glFinish();
    for (auto _ : state) {
        c.drawBoard();
        glFinish();
    }
    const double pieces = static_cast<double>(width) * height;
    state.counters["pieces"] = pieces;
    state.counters["per_piece"] =
        benchmark::Counter(pieces * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["model_vertices"] =
        c.pieceSprites[1] ? static_cast<double>(c.pieceSprites[1]->vertexCount) : 0;
}
BENCHMARK(BM_DrawBoard)
    ->ArgNames({"w", "h", "selected"})
    ->Args({8, 8, 0})
    ->Args({10, 20, 0})
    ->Args({64, 64, 0})
    ->Args({255, 255, 0})
    ->Args({8, 8, 1})
    ->Args({64, 64, 1})
    ->Args({255, 255, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A whole frame of an N x N board straight into the window, nothing selected: what a new board
// costs, and the floor of any frame that must redraw every cell (at 128 and 255 the pieces
// are flat squares).
void BM_WholeFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    setBoard(side, side, false);
    TarnelAppDelegate& c = scene().controller;
    if (!scene().gl.ok()) {
        state.SkipWithError("no OpenGL context (run on an X server)");
        return;
    }
    c.directFrames = true;
    c.drawBoard();
    glFinish();
    for (auto _ : state) {
        c.drawBoard();
        glFinish();
    }
    c.directFrames = false;
    state.counters["per_piece"] =
        benchmark::Counter(static_cast<double>(side) * side * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeFrame)
    ->ArgName("side")
    ->Arg(8)
    ->Arg(64)
    ->Arg(128)
    ->Arg(255)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Frames of an 8 x 8 board as a game draws them: the whole frame drawn straight into the
// window (what every frame cost before frames kept what they show), a frame in which one
// region of two pieces spins (only its cells are redrawn), and a frame that changes nothing.
void BM_Frame(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    setBoard(8, 8, false);
    TarnelAppDelegate& c = scene().controller;
    if (!scene().gl.ok()) {
        state.SkipWithError("no OpenGL context (run on an X server)");
        return;
    }
    c.directFrames = kind == 0;
    if (kind == 1)
        c.gameInfo->boardSpec.pieces[0].selected = c.gameInfo->boardSpec.pieces[1].selected = 1;
    c.frameChangedAll();
    c.drawBoard();
    glFinish();
    for (auto _ : state) {
        c.drawBoard();
        glFinish();
    }
    c.directFrames = false;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"whole0_spin1_unchanged2"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BestScoreScreen(benchmark::State& state) {
    TarnelAppDelegate& c = scene().controller;
    if (!scene().gl.ok()) {
        state.SkipWithError("no OpenGL context (run on an X server)");
        return;
    }
    plist::Value list = plist::Value::array();
    for (int i = 0; i < 20; ++i) {
        plist::Value entry = plist::Value::dictionary();
        entry.set("Score", plist::Value::integer(100 + i));
        entry.set("Date", plist::Value::date({1767349800.0 + i * 3600}));
        list.asArray().push_back(entry);
    }
    c.displayScores(list, 3);
    c.scoresTimer.reset();
    glFinish();
    for (auto _ : state) {
        c.scoresTimerFired(nullptr);
        glFinish();
    }
    state.counters["models"] = 20;
}
BENCHMARK(BM_BestScoreScreen)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    theScene = std::make_unique<Scene>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theScene.reset();
    return 0;
}
