#include "platform/foundation/DeviceFacts.h"

#include <cstddef>
#include <string_view>

namespace foundation {

DeviceFacts& deviceFacts() {
    static DeviceFacts facts;
    return facts;
}

namespace {

// The leading digits of one dotted component, without leading zeros, so that
// components of any length compare without overflowing an integer.
std::string_view numericPart(std::string_view component) {
    std::size_t end = 0;
    while (end < component.size() && component[end] >= '0' && component[end] <= '9') ++end;
    std::string_view digits = component.substr(0, end);
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

int compareComponents(std::string_view a, std::string_view b) {
    std::string_view da = numericPart(a), db = numericPart(b);
    if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
    int c = da.compare(db);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Splits off the component before the next dot; an exhausted text yields "0"
// so that "9" equals "9.0".
std::string_view nextComponent(std::string_view& rest) {
    if (rest.empty()) return "0";
    std::size_t dot = rest.find('.');
    std::string_view head = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return head;
}

}  // namespace

int compareVersions(const std::string& a, const std::string& b) {
    std::string_view ra = a, rb = b;
    while (!ra.empty() || !rb.empty()) {
        int c = compareComponents(nextComponent(ra), nextComponent(rb));
        if (c != 0) return c;
    }
    return 0;
}

}  // namespace foundation
