// The dock library has no entry point of its own: the home screen loads it
// and this initialiser starts it.
#include "dock/Startup.h"

__attribute__((constructor)) static void orreryLibraryLoaded() { dock::startOrrery(); }
