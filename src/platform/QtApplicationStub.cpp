// TEMPORARY: the platform's owner replaces this with the Qt application and deletes it.
#include "platform/QtApplication.h"

int platform::runApplication(int, char**) { return 1; }
