/*
 * Pins down how a settings key leads to a change notification. The first two tests check plain
 * lookups, from key to group and from group to the posted name. The posting tests use a fixture
 * that observes the six names on an in-process centre, then compare the recorded deliveries with
 * what a reset, an import or a list of changed keys should post. Whole vectors are compared, so an
 * extra, missing or reordered post fails.
 */
#include "contract/ChangeNotifications.h"

#include "platform/foundation/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contract::ChangeGroup;

// A key stored per orientation needs its suffix here: tilt-portrait belongs to Dock, while bare
// tilt gives nullopt, the same answer as a key nobody knows.
TEST(ContractChangeGroups, KeysMapToTheGroupThatAnnouncesThem) {
    const struct {
        const char* key;
        std::optional<ChangeGroup> group;
    } cases[] = {
        {"kListValue", ChangeGroup::Carousel},
        {"removeActionLabel", ChangeGroup::Label},
        {"enabledApps", ChangeGroup::Apps},
        {"favApps", ChangeGroup::Apps},
        {"enabledLongHold", ChangeGroup::Apps},
        {"isGlowBGOn", ChangeGroup::Apps},
        {"removeLabels", ChangeGroup::Apps},
        {"removeBadges", ChangeGroup::Apps},
        {"badgeAllApps", ChangeGroup::Badge},
        {"GlowColor", ChangeGroup::Color},
        {"scrollAnimation", ChangeGroup::Dock},
        {"showBackface", ChangeGroup::Dock},
        {"wraps", ChangeGroup::Dock},
        {"decelerationRate", ChangeGroup::Dock},
        {"perspective", ChangeGroup::Dock},
        {"scrollSpeed", ChangeGroup::Dock},
        {"bouncing", ChangeGroup::Dock},
        {"countDependant", ChangeGroup::Dock},
        {"dockRadius-portrait", ChangeGroup::Dock},
        {"iconScale-landscape", ChangeGroup::Dock},
        {"iconSpacing-portrait", ChangeGroup::Dock},
        {"maxVisIcons-landscape", ChangeGroup::Dock},
        {"tilt-portrait", ChangeGroup::Dock},
        {"vertLandscape", std::nullopt},
        {"returnToIcon", std::nullopt},
        {"currentEditOrientation", std::nullopt},
        {"tilt", std::nullopt},
        {"someoneElsesKey", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(contract::groupOfKey(c.key), c.group) << c.key;
}

TEST(ContractChangeGroups, NamesAreTheSixNotifications) {
    const std::pair<ChangeGroup, const char*> names[] = {
        {ChangeGroup::Carousel, "OrreryCarouselChangeNotification"},
        {ChangeGroup::Label, "OrreryLabelChangeNotification"},
        {ChangeGroup::Apps, "OrreryAppsChangedNotification"},
        {ChangeGroup::Badge, "OrreryBadgeChangeNotification"},
        {ChangeGroup::Color, "OrreryColorChangeNotification"},
        {ChangeGroup::Dock, "OrreryDockChangedNotification"},
    };
    for (const auto& [group, name] : names) EXPECT_EQ(contract::notificationName(group), name);
}

// Records every delivery of the six names on a fresh in-process system centre.
class ContractPosting : public testing::Test {
protected:
    // The import order doubles as the list of names to observe because it covers all six groups;
    // the reset order lacks Dock. The lambdas capture this, so TearDown puts a new centre in place
    // before the fixture goes away.
    void SetUp() override {
        foundation::useInProcessSystemCenter();
        for (ChangeGroup group : contract::kImportNotificationOrder)
            foundation::systemNotificationCenter().addObserver(
                std::string(contract::notificationName(group)),
                [this](const std::string& name) { delivered_.push_back(name); });
    }
    void TearDown() override { foundation::useInProcessSystemCenter(); }

    std::vector<std::string> delivered_;
};

TEST_F(ContractPosting, ResetAndImportPostTheirFixedSequences) {
    contract::postChangeNotifications(contract::kResetNotificationOrder);
    EXPECT_EQ(delivered_, (std::vector<std::string>{
                              "OrreryCarouselChangeNotification", "OrreryAppsChangedNotification",
                              "OrreryBadgeChangeNotification", "OrreryColorChangeNotification",
                              "OrreryLabelChangeNotification"}));
    // The fixture keeps collecting, so without this the import's six names would be compared
    // together with the reset's five.
    delivered_.clear();
    contract::postChangeNotifications(contract::kImportNotificationOrder);
    EXPECT_EQ(delivered_, (std::vector<std::string>{
                              "OrreryCarouselChangeNotification", "OrreryAppsChangedNotification",
                              "OrreryBadgeChangeNotification", "OrreryColorChangeNotification",
                              "OrreryLabelChangeNotification", "OrreryDockChangedNotification"}));
}

// Both tilt keys fall into Dock, removeLabels and favApps into Apps, kListValue into Carousel, and
// returnToIcon into no group. Six keys therefore give three posts, and Carousel comes first
// although a Dock key leads the list.
TEST_F(ContractPosting, AWriterPostsEachTouchedGroupOnceInTheImportOrder) {
    const std::vector<std::string> keys{"tilt-portrait", "removeLabels", "tilt-landscape",
                                        "returnToIcon",  "kListValue",   "favApps"};
    contract::postChangesForKeys(keys);
    EXPECT_EQ(delivered_, (std::vector<std::string>{"OrreryCarouselChangeNotification",
                                                    "OrreryAppsChangedNotification",
                                                    "OrreryDockChangedNotification"}));
}

// A key without a group is skipped silently, so a write that touches only such keys calls no
// observer.
TEST_F(ContractPosting, KeysWithoutAGroupPostNothing) {
    const std::vector<std::string> keys{"vertLandscape", "currentEditOrientation", "someoneElsesKey"};
    contract::postChangesForKeys(keys);
    EXPECT_TRUE(delivered_.empty());
}

}  // namespace
