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
    ASSERT_TRUE(contract::replaceSettings(RacingWriter::doomedKeys(kKeys)));
    RacingWriter other(kKeys);
    for (int k = 0; k < kKeys; ++k) EXPECT_TRUE(deleteSetting(RacingWriter::doomedKey(k)).ok());
    EXPECT_EQ(other.lostKeys(), 0) << "keys lost of " << kKeys;
    EXPECT_EQ(contract::readSettings()->size(), std::size_t(kKeys));
    EXPECT_TRUE(deleteSetting("neverWritten").ok());
}

}  // namespace
}  // namespace device
