// A stand-in dock library for the runner's tests: it reports item 0 at the
// centre of the stock dock's first icon, and a debug state that is JSON the
// first time it is asked and garbled after that.
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) char* OrreryCopyDebugState(void) {
    static int calls = 0;
    return strdup(calls++ == 0 ? R"({"running":["com.example.stand-in"],"dock":{"items":[]}})" : "{\"running\": [oops");
}

extern "C" __attribute__((visibility("default"))) int OrreryItemCentre(long long index, double* x, double* y) {
    if (index != 0) return 0;
    *x = 57;
    *y = 48;
    return 1;
}
