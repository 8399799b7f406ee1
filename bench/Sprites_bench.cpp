// Sprite library costs: placing and restoring the board's piece model, and drawing the
// best-score screen's twenty flying models. The drawing benchmarks need a display (run them
// under tests/support/with-xvfb); without one they are skipped.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "3DSpriteLib/3DSpriteLib.h"
#include "GLTestContext.h"
#include "assets/DXFtoSprite.h"
#include "platform/HeadlessToolkit.h"

namespace {

// Builds a quad model on the heap with its own copies of the data. calloc leaves every field not
// set here at zero, so next is null until the sprite is chained. The byte count comes from
// vertices alone, so normals must hold at least as many entries. The caller releases the result
// with deleteSprite.
Sprite* newSprite(const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals) {
    Sprite* s = static_cast<Sprite*>(calloc(1, sizeof(Sprite)));
    s->primitive = GL_QUADS;
    s->vertexCount = static_cast<uint32_t>(vertices.size());
    const size_t bytes = vertices.size() * sizeof(Vector3);
    s->vertices = static_cast<Vector3*>(calloc(vertices.size(), sizeof(Vector3)));
    s->baseVertices = static_cast<Vector3*>(calloc(vertices.size(), sizeof(Vector3)));
    s->normals = static_cast<Vector3*>(calloc(vertices.size(), sizeof(Vector3)));
    memcpy(s->vertices, vertices.data(), bytes);
    memcpy(s->baseVertices, vertices.data(), bytes);
    memcpy(s->normals, normals.data(), bytes);
    return s;
}

// The normal of the triangle a, b, c, not scaled to unit length. (0,0,0), (1,0,0), (0,1,0) give
// (0,0,1); swapping b and c flips the sign.
Vector3 cross(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 u = {b.x - a.x, b.y - a.y, b.z - a.z};
    const Vector3 v = {c.x - a.x, c.y - a.y, c.z - a.z};
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// A surface of revolution, segments x bands quads, each corner carrying its face's normal the
// way the model reader gives it.
Sprite* revolvedModel(int segments, int bands) {
    std::vector<Vector3> vertices, normals;
    const float pi = 3.14159265f;
    // The profile runs from z = -1 to z = 1. With 10 bands, band 5 has t = 0.5, radius 1.2 and z =
    // 0. The added 0.2 keeps the end rings open, so no quad there collapses to a triangle.
    auto at = [&](int seg, int band) {
        const float a = 2 * pi * static_cast<float>(seg) / static_cast<float>(segments);
        const float t = static_cast<float>(band) / static_cast<float>(bands);
        const float radius = 0.2f + std::sin(t * pi);
        return Vector3{radius * std::cos(a), radius * std::sin(a), t * 2 - 1};
    };
    for (int seg = 0; seg < segments; ++seg)
        for (int band = 0; band < bands; ++band) {
            // The corners go round the edge of the quad, as GL_QUADS expects. At the last segment
            // seg + 1 equals segments, an angle of a full turn, which closes the surface. The four
            // corners lie in one plane, so three of them are enough for the normal.
            const Vector3 q[4] = {at(seg, band), at(seg, band + 1), at(seg + 1, band + 1),
                                  at(seg + 1, band)};
            const Vector3 n = cross(q[0], q[1], q[2]);
            for (const Vector3& v : q) {
                vertices.push_back(v);
                normals.push_back(n);
            }
        }
    return newSprite(vertices, normals);
}

// Only the positions are copied back; the normals stay as the last call left them.
void restore(Sprite* s) {
    memcpy(s->vertices, s->baseVertices, s->vertexCount * sizeof(Vector3));
}

// The board's per-piece work for a model of 100 quads: place, (draw,) copy the model back.
void BM_SetSpritePositionAndRestore(benchmark::State& state) {
    Sprite* s = revolvedModel(10, 10);
    calcBoundingBox(s, 1);
    scaleSprite(s, 20, 20, 20);
    float x = 0;
    for (auto _ : state) {
        setSpritePosition(s, 132 + x, 300, 0, 0);
        restore(s);
        // Steps through 16 places, x = 0, 47.5 and so on to 712.5, then starts again at 0.
        x = x < 700 ? x + 47.5f : 0;
        benchmark::DoNotOptimize(s->vertices[0]);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * s->vertexCount, benchmark::Counter::kIsRate);
    deleteSprite(s, 1);
}
BENCHMARK(BM_SetSpritePositionAndRestore);

// A selected piece also turns first, through the general matrix product.
void BM_OrientPlaceAndRestore(benchmark::State& state) {
    Sprite* s = revolvedModel(10, 10);
    calcBoundingBox(s, 1);
    scaleSprite(s, 20, 20, 20);
    float angle = 0;
    for (auto _ : state) {
        setSpriteOrientation(s, 0, angle, 12, 0);
        setSpritePosition(s, 400, 300, 0, 0);
        restore(s);
        angle += 3;
        benchmark::DoNotOptimize(s->vertices[0]);
    }
    state.SetItemsProcessed(state.iterations());
    deleteSprite(s, 1);
}
BENCHMARK(BM_OrientPlaceAndRestore);

// sprites[0] stays null when no context could be made, and drawBest tests just that. quads is the
// count for one model, not for all twenty.
struct Scene {
    std::unique_ptr<testsupport::GLTestContext> gl;
    Sprite* sprites[20] = {};
    bool fromResource = false;
    uint32_t quads = 0;
};

Scene* scene() {
    // Built on the first call and then shared, so both drawing benchmarks draw the same models in
    // the same places. It is never deleted, so the context is not torn down at exit, after main's
    // application object is gone.
    static Scene* built = [] {
        auto* sc = new Scene;
        if (!std::getenv("DISPLAY")) return sc;
        sc->gl = std::make_unique<testsupport::GLTestContext>();
        if (!sc->gl->ok()) return sc;
        // The game's own model when the reader gives one, else a stand-in of 32 quads.
        static platform::HeadlessToolkit toolkit;  // finds the compiled-in resources
        platform::setSharedToolkit(&toolkit);
        Sprite* model = readDXFResourceFileintoSprite("Zorede");
        platform::setSharedToolkit(nullptr);
        // A model without vertices is released before the replacement is made; a null one is
        // simply replaced.
        sc->fromResource = model && model->vertexCount > 0;
        if (model && !sc->fromResource) deleteSprite(model, 1);
        if (!sc->fromResource) model = revolvedModel(8, 4);
        // A fixed seed gives the same colours and courses in each run.
        srandom(1);
        for (int i = 0; i < 20; ++i) {
            // The first sprite is the model itself. The others copy its baseVertices, because its
            // vertices have already been placed by the time i is 1.
            Sprite* s =
                i == 0 ? model
                       : newSprite(std::vector<Vector3>(model->baseVertices,
                                                        model->baseVertices + model->vertexCount),
                                   std::vector<Vector3>(model->normals,
                                                        model->normals + model->vertexCount));
            sc->quads = s->vertexCount / 4;
            calcBoundingBox(s, 1);
            scaleSprite(s, 25, 25, 25);
            s->spriteID = 100 + i;
            s->colored = 1;
            s->color[3] = 1;
            // Each channel falls between 0 and 0.5.
            for (int c = 0; c < 3; ++c) s->color[c] = static_cast<float>(random() % 101) * 0.005f;
            setSpritePosition(s, 512, 384, 0, 1);
            // Spread out as in mid-flight: a few dozen steps along a random course.
            const float age = static_cast<float>(random() % 80);
            // age is 0 to 79 and the x and y steps are -5 to 4, so the offsets from 512 and 384
            // lie between -395 and 316.
            setSpritePosition(s, 512 + age * static_cast<float>(random() % 10 - 5),
                              384 + age * static_cast<float>(random() % 10 - 5),
                              age * static_cast<float>(random() % 5 + 1), 0);
            // Chains the sprites in order, so the one drawSprites call on sprites[0] is handed the
            // whole list.
            if (i > 0) sc->sprites[i - 1]->next = s;
            sc->sprites[i] = s;
        }
        return sc;
    }();
    return built;
}

void drawBest(benchmark::State& state, bool waitForPixels) {
    Scene* sc = scene();
    if (!sc->sprites[0]) {
        state.SkipWithError("no display: run under tests/support/with-xvfb");
        return;
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state) {
        state.PauseTiming();
        // Cleared outside the timing, and finished so that the clear's work does not run into the
        // timed part. Without the clear, each frame would be tested against the depths left by the
        // one before.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        state.ResumeTiming();
        drawSprites(sc->sprites[0]);
        if (waitForPixels) {
            glFinish();
        } else {
            // The drawing is still completed here, but untimed, so that queued work does not pile
            // up into the next iteration.
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(sc->fromResource ? "Zorede" : "stand-in") + ", " +
                   std::to_string(sc->quads) + " quads each");
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 20,
                                                     benchmark::Counter::kIsRate);
}

// The calls alone: what the pass costs the main thread.
void BM_DrawSprites20_Submit(benchmark::State& state) {
    drawBest(state, false);
}
BENCHMARK(BM_DrawSprites20_Submit);

// Until the pixels are in the frame (Mesa's software renderer).
void BM_DrawSprites20_Rendered(benchmark::State& state) {
    drawBest(state, true);
}
BENCHMARK(BM_DrawSprites20_Rendered);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<QGuiApplication> app;
    // Made under the same DISPLAY test as the scene, and before the benchmarks run, since the
    // scene opens its context on first use.
    if (std::getenv("DISPLAY")) app = std::make_unique<QGuiApplication>(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
