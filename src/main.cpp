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
    // Free memory at the top of the heap is handed back only beyond 16 MiB. The renderer takes
    // and frees the same few MiB with every frame; handed back at once (past 128 KiB), each
    // frame took them from the system again, page by page: a click on a 255 x 255 board
    // waited some 6 ms for its frame instead of 3.5, and the peak stays the same.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    return app::run(argc, argv);
}
