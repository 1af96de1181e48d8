// The device's own settings commands, which both simulators run.
#include "device/DeviceActions.h"

#include "tests/contract/RacingWriter.h"
#include "tests/contract/TempDeviceRoot.h"

namespace device {
namespace {

class DeviceActionsTest : public TempDeviceRoot {};

// `delete KEY` runs under the writers' lock: what another process writes
// meanwhile is kept, and a key that is not there is no failure.
TEST_F(DeviceActionsTest, DeletesLoseNothingAnotherProcessWritesMeanwhile) {
    constexpr int kKeys = 200;
    foundation::PlistDict doomed;
    for (int k = 0; k < kKeys; ++k) doomed.emplace("doomed-" + std::to_string(k), foundation::PlistValue(k));
    ASSERT_TRUE(contract::replaceSettings(doomed));
    RacingWriter other(kKeys);
    for (int k = 0; k < kKeys; ++k) EXPECT_TRUE(deleteSetting("doomed-" + std::to_string(k)).ok());
    EXPECT_EQ(other.lostKeys(), 0) << "keys lost of " << kKeys;
    EXPECT_EQ(contract::readSettings()->size(), std::size_t(kKeys));
    EXPECT_TRUE(deleteSetting("neverWritten").ok());
}

}  // namespace
}  // namespace device
