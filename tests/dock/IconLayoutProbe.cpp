// Stands in for the device's icon-layout extension library: records the
// extension name it is told in the file named by ICONLAYOUT_PROBE_RECORD.
#include <cstdio>
#include <cstdlib>

namespace {
int instance;
}

extern "C" void* IconLayoutSharedInstance(void) { return &instance; }

extern "C" void IconLayoutRegisterExtension(void* sharedInstance, const char* extensionName) {
    const char* record = std::getenv("ICONLAYOUT_PROBE_RECORD");
    if (!record || sharedInstance != &instance) return;
    if (std::FILE* f = std::fopen(record, "w")) {
        std::fputs(extensionName, f);
        std::fclose(f);
    }
}
