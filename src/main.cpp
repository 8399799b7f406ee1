// Entry point: hands over to the application loop of the toolkit layer.
#include "platform/QtApplication.h"

int main(int argc, char** argv) {
    return platform::runApplication(argc, argv);
}
