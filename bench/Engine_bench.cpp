// The engine's board operations on random 4-colour boards from 8 x 8 to 255 x 255, reported
// per cell so that the growth with the board shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "TarnelAppDelegate.h"
#include "features/StatusLine.h"
#include "platform/HeadlessToolkit.h"

namespace {

struct Bench {
    platform::HeadlessToolkit toolkit;
    TarnelAppDelegate game{toolkit};
    std::vector<BoardPiece> fresh;
    std::vector<int32_t> flags;

    // A random board of four colours without holes; with noMoves, no two neighbours match.
    Bench(int side, bool noMoves = false) {
        auto g = std::make_unique<GameInfo>();
        g->boardSpec.boardWidth = static_cast<uint8_t>(side);
        g->boardSpec.boardHeight = static_cast<uint8_t>(side);
        g->pieceSpec.numColors = 4;
        g->pieceSpec.numShapes = 1;
        g->pieceSpec.squareShapes = 1;
        g->setupSpec.setupRandomFill = 1;
        g->scoreMultiplier = 1;
        auto* select = new UserEvent{2, UserSelectColorRegion, 0, 2, nullptr};
        g->supportedUserEvents = select;
        g->completionCriteria = new CompletionCriterion{1, CompletionNoMovesLeft, 0, nullptr};
        game.gameInfo = std::move(g);
        srandom(12345);
        game.setupGame();
        if (noMoves) {
            std::mt19937 rng(99);
            for (int x = 0; x < side; ++x) {
                for (int y = 0; y < side; ++y) {
                    BoardPiece* p = game.getBoardPieceAtX(x, y);
                    const int left = x > 0 ? game.getBoardPieceAtX(x - 1, y)->color : 0;
                    const int below = y > 0 ? game.getBoardPieceAtX(x, y - 1)->color : 0;
                    do p->color = static_cast<uint8_t>(1 + rng() % 4);
                    while (p->color == left || p->color == below);
                    game.setPieceColor(p);
                }
            }
        }
        fresh = game.gameInfo->boardSpec.pieces;
        flags.assign(static_cast<size_t>(side + 1) * side, 0);
    }
    int cells() const { return static_cast<int>(fresh.size()); }
};

void perCell(benchmark::State& state, int cells) {
    state.SetItemsProcessed(state.iterations() * cells);
    state.counters["time_per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every region of the board measured once.
void BM_RegionCount(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::fill(b.flags.begin(), b.flags.end(), 0);
        uint32_t regions = 0;
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                BoardPiece* p = b.game.getBoardPieceAtX(x, y);
                if (b.flags[p->pieceID]) continue;
                regions += b.game.getRegionColorCountForPiece(p, b.flags.data()) > 0;
            }
        }
        benchmark::DoNotOptimize(regions);
    }
    perCell(state, b.cells());
}

// Every region of the board selected.
void BM_Select(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::fill(b.flags.begin(), b.flags.end(), 0);
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                BoardPiece* p = b.game.getBoardPieceAtX(x, y);
                if (!b.flags[p->pieceID]) b.game.selectRegionColorPieces(p, b.flags.data());
            }
        }
        benchmark::ClobberMemory();
    }
    perCell(state, b.cells());
}

// One move: the region under the centre and the whole bottom row are selected, removed,
// the pieces fall and the empty columns close. Restoring the board is part of the loop.
void BM_RemovalWithGravityAndColumnClose(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(0));
    UserEvent remove{1, UserRemoveSelection, ' ', 0, nullptr};
    for (auto _ : state) {
        b.game.gameInfo->boardSpec.pieces = b.fresh;
        std::fill(b.flags.begin(), b.flags.end(), 0);
        b.game.selectRegionColorPieces(b.game.getBoardPieceAtX(side / 2, side / 2), b.flags.data());
        for (int x = 0; x < side; ++x) b.game.getBoardPieceAtX(x, 0)->selected = 1;
        b.game.processUserEvent(&remove);
        b.game.performActionCollapseInDirection(DirectionDown);
        b.game.performActionCollapseEmptyRows(DirectionLeft);
        benchmark::ClobberMemory();
    }
    perCell(state, b.cells());
}

// The completion check where it has to look at the whole board: no move is left.
void BM_CompletionCheckNoMoves(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        b.game.performActionCheckForGameCompletion();
        benchmark::ClobberMemory();
    }
    perCell(state, b.cells());
}

// The same on a random board, where a move is usually found near the start.
void BM_CompletionCheckRandom(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.game.performActionCheckForGameCompletion();
        benchmark::ClobberMemory();
    }
    perCell(state, b.cells());
}

// A click on a region near the centre, selecting it or taking its selection back, with the
// status line brought up to date after it, as after every input poll: per click.
void BM_ClickAndStatusLine(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(0));
    // The first piece from the centre on whose region is big enough to select.
    BoardPiece* centre = nullptr;
    for (int i = (side / 2) * side + side / 2; i < side * side && !centre; ++i) {
        BoardPiece* p = b.game.getBoardPieceAtX(i / side, i % side);
        std::fill(b.flags.begin(), b.flags.end(), 0);
        if (b.game.getRegionColorCountForPiece(p, b.flags.data()) >= 2) centre = p;
    }
    if (!centre) {
        state.SkipWithError("no region to select");
        return;
    }
    b.game.upPiece = centre;
    UserEvent* select = b.game.gameInfo->supportedUserEvents;
    for (auto _ : state) {
        b.game.processUserEvent(select);
        b.game.updateStatusLine();
        benchmark::ClobberMemory();
    }
}

// The status line composed with the board walked afresh, as each one was before the counts
// were kept: per line.
void BM_StatusLineBoardWalked(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    const int side = static_cast<int>(state.range(0));
    std::fill(b.flags.begin(), b.flags.end(), 0);
    b.game.selectRegionColorPieces(b.game.getBoardPieceAtX(side / 2, side / 2), b.flags.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            features::composeStatusLine(b.game.gameInfo.get(), 1, features::Outcome{}));
}

#define SIZES ->Arg(8)->Arg(32)->Arg(128)->Arg(255)
BENCHMARK(BM_RegionCount) SIZES;
BENCHMARK(BM_Select) SIZES;
BENCHMARK(BM_RemovalWithGravityAndColumnClose) SIZES;
BENCHMARK(BM_CompletionCheckNoMoves) SIZES;
BENCHMARK(BM_CompletionCheckRandom) SIZES;
BENCHMARK(BM_ClickAndStatusLine) SIZES;
BENCHMARK(BM_StatusLineBoardWalked) SIZES;

}  // namespace

BENCHMARK_MAIN();
