/*
 * Keeps one process-wide callback, which registration replaces and each query calls.
 */
#include "platform/foundation/InstalledApplications.h"

#include <utility>

namespace foundation {
namespace {

InstalledApplicationsSource& registeredSource() {
    // Constructed on first use, so static initializers in other files can already register.
    static InstalledApplicationsSource source;
    return source;
}

}  // namespace

void setInstalledApplicationsSource(InstalledApplicationsSource source) { registeredSource() = std::move(source); }

ApplicationNames installedApplications() {
    const auto& source = registeredSource();
    // Calling an empty std::function would throw std::bad_function_call.
    return source ? source() : ApplicationNames{};
}

}  // namespace foundation
