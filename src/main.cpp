// Entry point: hands over to the game's application.
#include <malloc.h>

#include <cstdio>

#include "app/Application.h"

int main(int argc, char** argv) {
    // One diagnostic per line: when stdout is a pipe or a file, a killed game keeps the lines
    // it printed instead of losing a full buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Blocks of 128 KiB and more get pages of their own, handed back when freed. Left to
    // itself the C library raises that bound after each such free (up to 32 MiB), and the
    // renderer's big short-lived blocks (textures, shader compiles) then stay in the heap
    // between live ones: several MiB more at the peak with a board, and no less afterwards.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return app::run(argc, argv);
}
