// Bytes as a colour text through all three readers; whatever they read must
// come back through the writer and every reader to within one millionth.
#include "contract/ColorText.h"
#include "contract/LenientScan.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void requireValid(const contract::Color& c) {
    // Written as a negated range test so that NaN, which fails every comparison, aborts too.
    for (double component : {c.red(), c.green(), c.blue(), c.alpha()})
        if (!(component >= 0.0 && component <= 1.0)) std::abort();
}

// Each component is compared on its own, with no summed error: 0.5 against 0.5000005 passes,
// against 0.500002 aborts.
void requireNear(const contract::Color& a, const contract::Color& b) {
    if (std::fabs(a.red() - b.red()) > 1e-6 || std::fabs(a.green() - b.green()) > 1e-6 ||
        std::fabs(a.blue() - b.blue()) > 1e-6 || std::fabs(a.alpha() - b.alpha()) > 1e-6)
        std::abort();
}

void requireRoundTrip(const contract::Color& color) {
    requireValid(color);
    // One stored value feeds all three readers, so each is held to the same written text.
    const foundation::PlistValue written(contract::writeColorText(color));
    requireNear(contract::readColorText(*written.string()), color);
    requireNear(contract::readStoredColorSettingsSide(&written), color);
    requireNear(contract::readStoredColorDockSide(&written), color);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built with an explicit size, so zero bytes inside the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const foundation::PlistValue stored(text);
    // The readers may disagree about the raw input; each result only has to survive its own round
    // trip.
    requireRoundTrip(contract::readColorText(text));
    requireRoundTrip(contract::readStoredColorSettingsSide(&stored));
    requireRoundTrip(contract::readStoredColorDockSide(&stored));
    (void)contract::scanLeadingInteger(text);
    (void)contract::scanLenientBoolean(text);
    // Infinity is let through here; only NaN aborts.
    if (std::isnan(contract::scanLenientDouble(text))) std::abort();
    return 0;
}
