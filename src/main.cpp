// Entry point: hands over to the application loop of the toolkit layer.
#include <cstdio>

#include "platform/QtApplication.h"

int main(int argc, char** argv) {
    // One diagnostic per line: when stdout is a pipe or a file, a killed game keeps the lines
    // it printed instead of losing a full buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return platform::runApplication(argc, argv);
}
