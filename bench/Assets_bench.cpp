// Reading a DXF model of 10,000 faces: the whole path a model takes (file read through the
// toolkit, the counting pass, the reading pass), with the faces laid out as a CAD tool writes
// them (handle, owner, subclass markers, layer, then the twelve corners). The reader's closing
// line goes to /dev/null so that it does not flood the report.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "assets/DXFtoSprite.h"
#include "assets/FileIO.h"
#include "platform/HeadlessToolkit.h"

namespace {

std::string modelText(int faces, const char* eol) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + eol; };
    line("0"), line("SECTION"), line("2"), line("ENTITIES");
    char value[32];
    for (int f = 0; f < faces; ++f) {
        line("0"), line("3DFACE"), line("5");
        snprintf(value, sizeof value, "%X", 0x30 + f);
        line(value);
        line("330"), line("1F"), line("100"), line("AcDbEntity"), line("8"), line("0");
        line("100"), line("AcDbFace");
        for (int corner = 0; corner < 4; ++corner)
            for (int axis = 0; axis < 3; ++axis) {
                line(std::to_string(10 * (axis + 1) + corner));
                snprintf(value, sizeof value, "%.6f", (f % 100) * 1.5 + corner * 0.25 - axis);
                line(value);
            }
    }
    line("0"), line("ENDSEC"), line("0"), line("EOF");
    return out;
}

class Quiet {
  public:
    Quiet() {
        fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~Quiet() {
        fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

void readModel(benchmark::State& state, const char* eol) {
    platform::HeadlessToolkit toolkit;
    platform::setSharedToolkit(&toolkit);
    const int faces = static_cast<int>(state.range(0));
    char path[] = "/tmp/tarnel-bench-XXXXXX";
    const int fd = mkstemp(path);
    const std::string text = modelText(faces, eol);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("cannot write the model file");
        return;
    }
    close(fd);
    uint32_t vertices = 0;
    for (auto _ : state) {
        Sprite* s;
        {
            Quiet quiet;
            s = readDXFintoSprite(path);
        }
        vertices = s->vertexCount;
        deleteSprite(s, 1);
    }
    unlink(path);
    platform::setSharedToolkit(nullptr);
    if (vertices != 4u * faces) state.SkipWithError("the model did not read whole");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.counters["faces/s"] = benchmark::Counter(static_cast<double>(faces),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["us/face"] = benchmark::Counter(
        static_cast<double>(faces) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadDXFModel(benchmark::State& state) {
    readModel(state, "\n");
}
void BM_ReadDXFModelCRLF(benchmark::State& state) {
    readModel(state, "\r\n");
}

}  // namespace

BENCHMARK(BM_ReadDXFModel)->Arg(46)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDXFModelCRLF)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The toolkit reads files through Qt; no display is needed.
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
