/*
 * Compares two boards by piece id and turns the differences into motions for frames to draw.
 * `begin` keeps the old board and the start time; `settle`, given the new board, builds the
 * motions, marks the columns they cross and joins those into runs; `finish` drops it all.
 * `progress` gives the eased time at which `placeAt` finds one piece's place and size. The
 * motions, crossed columns and runs are filled only from a successful `settle` to the next `begin`
 * or `finish`.
 */
#include "features/MoveAnimation.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace features {

namespace {
// A piece that goes has shrunk away when the eased motion is two thirds done.
constexpr double kGoneBy = 1.5;
}  // namespace

// Halfway in time the motion is mostly done: t = 0.5 gives 1 - 0.125 = 0.875.
double easeOutCubic(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - t;
    return 1 - u * u * u;
}

PiecePlace placeAt(const PieceMotion& m, double e) {
    e = std::clamp(e, 0.0, 1.0);
    // The subtraction is done in double, so the distance between two far-apart int32 values cannot
    // overflow.
    const auto lerp = [e](int32_t a, int32_t b) {
        return static_cast<float>(a + (static_cast<double>(b) - a) * e);
    };
    switch (m.kind) {
        // At e = 0.5 the scale is 1 - 0.75 = 0.25; past two thirds the formula turns negative and
        // max holds it at 0.
        case PieceMotion::Kind::Goes:
            // Gone in the first part of the motion, before what falls reaches its cell.
            return {static_cast<float>(m.fromX), static_cast<float>(m.fromY),
                    static_cast<float>(std::max(0.0, 1 - e * kGoneBy))};
        case PieceMotion::Kind::Comes:
            return {static_cast<float>(m.toX), static_cast<float>(m.toY), static_cast<float>(e)};
        case PieceMotion::Kind::Moves:
            break;
    }
    return {lerp(m.fromX, m.toX), lerp(m.fromY, m.toY), 1};
}

std::vector<PieceMotion> motionsBetween(const std::vector<BoardPiece>& before,
                                        const std::vector<BoardPiece>& after, uint32_t columns,
                                        uint32_t rows) {
    std::vector<PieceMotion> motions;
    const size_t cells = static_cast<size_t>(columns) * rows;
    // Boards that don't fit the given size yield no motions, which `settle` takes as nothing to
    // show. `rows` must not be 0 because it divides the indices below.
    if (before.size() != cells || after.size() != cells || rows == 0) return motions;
    // Where each piece was, by its id. Ids are the cells' numbers from the fill (1 to cells);
    // a board that carries others (a saved game of its own making) is looked up in a map.
    constexpr size_t kNone = static_cast<size_t>(-1);
    uint32_t highest = 0;
    for (const BoardPiece& p : before) highest = std::max(highest, p.pieceID);
    // The vector is as long as the highest id, so one huge id would cost a huge allocation. With
    // 100 cells, ids up to 416 use the vector and higher ones the map.
    const bool dense = highest <= 4 * cells + 16;
    std::vector<size_t> byId(dense ? highest + 1 : 0, kNone);
    std::unordered_map<uint32_t, size_t> byIdSparse;
    for (size_t i = 0; i < cells; ++i) {
        if (before[i].pieceID == 0) continue;
        if (dense)
            byId[before[i].pieceID] = i;
        else
            byIdSparse[before[i].pieceID] = i;
    }
    // Finding an id also removes it, so each old cell is handed out once: a second piece with the
    // same id in `after` counts as coming.
    const auto take = [&](uint32_t id) {
        size_t at = kNone;
        if (dense) {
            if (id < byId.size()) std::swap(at, byId[id]);
        } else if (auto it = byIdSparse.find(id); it != byIdSparse.end()) {
            at = it->second;
            byIdSparse.erase(it);
        }
        return at;
    };
    std::vector<uint8_t> claimed(cells, 0);
    for (size_t i = 0; i < cells; ++i) {
        const BoardPiece& p = after[i];
        if (p.pieceID == 0) continue;
        // Cells run down one column after another: with 10 rows, index 23 is column 2, row 3.
        const auto x = static_cast<int32_t>(i / rows), y = static_cast<int32_t>(i % rows);
        const size_t from = take(p.pieceID);
        if (from == kNone) {
            motions.push_back({PieceMotion::Kind::Comes, p, x, y, x, y});
            continue;
        }
        // Marked before the test for an unchanged cell; otherwise a piece that stayed would be
        // listed below as going.
        claimed[from] = 1;
        if (from == i) continue;
        motions.push_back({PieceMotion::Kind::Moves, p, static_cast<int32_t>(from / rows),
                           static_cast<int32_t>(from % rows), x, y});
    }
    for (size_t i = 0; i < cells; ++i) {
        if (before[i].pieceID == 0 || claimed[i]) continue;
        const auto x = static_cast<int32_t>(i / rows), y = static_cast<int32_t>(i % rows);
        motions.push_back({PieceMotion::Kind::Goes, before[i], x, y, x, y});
    }
    return motions;
}

void MoveAnimation::begin(std::vector<BoardPiece> before, uint32_t columns, uint32_t rows,
                          double now) {
    before_ = std::move(before);
    columns_ = columns, rows_ = rows;
    start_ = now;
    ++serial_;
    running_ = true;
    settled_ = false;
    motions_.clear();
    crossed_.clear();
    runs_.clear();
}

bool MoveAnimation::settle(const std::vector<BoardPiece>& after, uint32_t columns, uint32_t rows) {
    if (!running_) return false;
    if (columns != columns_ || rows != rows_) {
        finish();
        return false;
    }
    motions_ = motionsBetween(before_, after, columns, rows);
    before_.clear();
    before_.shrink_to_fit();
    // The limit counts only the pieces that change; those added below because they stay in a
    // crossed column may take the list past it.
    if (motions_.empty() || motions_.size() > kMostMoving) {
        finish();
        return false;
    }
    // Every column a piece passes through is drawn from the motion by each frame.
    crossed_.assign(columns, 0);
    // A slide from column 5 to column 3 marks 3, 4 and 5.
    for (const PieceMotion& m : motions_) {
        const auto [lo, hi] = std::minmax(m.fromX, m.toX);
        for (int32_t x = lo; x <= hi; ++x) crossed_[static_cast<size_t>(x)] = 1;
    }
    // Their pieces that stay are drawn by the animation too.
    std::vector<uint8_t> arrives(after.size(), 0);
    // Cells that a motion already ends in are skipped below, so no piece is listed twice.
    for (const PieceMotion& m : motions_)
        if (m.kind != PieceMotion::Kind::Goes)
            arrives[static_cast<size_t>(m.toX) * rows + static_cast<size_t>(m.toY)] = 1;
    for (uint32_t x = 0; x < columns; ++x) {
        if (!crossed_[x]) continue;
        for (uint32_t y = 0; y < rows; ++y) {
            const size_t i = static_cast<size_t>(x) * rows + y;
            if (after[i].pieceID == 0 || arrives[i]) continue;
            const auto cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
            motions_.push_back({PieceMotion::Kind::Moves, after[i], cx, cy, cx, cy});
        }
    }
    // Neighbouring crossed columns join into one run: 1, 2, 3 and 6 give (1, 3) and (6, 6).
    for (uint32_t x = 0; x < columns; ++x) {
        if (!crossed_[x]) continue;
        if (!runs_.empty() && runs_.back().second + 1 == x)
            runs_.back().second = x;
        else
            runs_.emplace_back(x, x);
    }
    settled_ = true;
    return true;
}

void MoveAnimation::finish() {
    running_ = settled_ = false;
    before_.clear();
    before_.shrink_to_fit();
    motions_.clear();
    crossed_.clear();
    runs_.clear();
}

// A time before the start gives 0 and one past the duration gives 1, as the easing clamps.
double MoveAnimation::progress(double now) const {
    return easeOutCubic((now - start_) / kDuration);
}

}  // namespace features
