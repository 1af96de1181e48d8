// A stand-in dock library for the runner's tests that dies while it loads.
#include <cstdlib>

__attribute__((constructor)) static void dieWhileLoading() { std::abort(); }
