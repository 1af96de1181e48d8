// An in-process host for the settings bundle's parts: a fresh device root,
// the in-process system-wide centre with every change notification recorded
// in order, the main loop on a manual clock, and no alerts left over.
#pragma once

#include "tests/contract/TempDeviceRoot.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class SettingsFixture : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        foundation::RunLoop::main().bindToCurrentThread();
        foundation::RunLoop::main().setClock(clock_);
        foundation::useInProcessSystemCenter();
        for (contract::ChangeGroup group : contract::kImportNotificationOrder) {
            const std::string name(contract::notificationName(group));
            foundation::systemNotificationCenter().addObserver(
                name, [this](const std::string& delivered) { posted_.push_back(delivered); });
        }
        ui::AlertView::forgetAllAlerts();
    }
    void TearDown() override {
        ui::AlertView::forgetAllAlerts();
        TempDeviceRoot::TearDown();
    }

    // The one visible alert (fails the test when there is not exactly one).
    ui::AlertView& visibleAlert() {
        const auto visible = ui::AlertView::visibleAlerts();
        EXPECT_EQ(visible.size(), 1u);
        if (visible.empty()) throw std::runtime_error("no alert is visible");
        return *visible.back();
    }
    // Taps the visible alert's button with that title.
    void answer(const std::string& title) {
        ui::AlertView& alert = visibleAlert();
        for (std::int64_t i = 0; i < alert.numberOfButtons(); ++i)
            if (alert.buttonTitleAtIndex(i) == title) {
                alert.dismissWithButtonIndex(i);
                return;
            }
        ADD_FAILURE() << "no button " << title;
    }

    static std::vector<std::string> names(std::span<const contract::ChangeGroup> groups) {
        std::vector<std::string> list;
        for (auto group : groups) list.emplace_back(contract::notificationName(group));
        return list;
    }

    std::shared_ptr<foundation::ManualClock> clock_ = std::make_shared<foundation::ManualClock>();
    std::vector<std::string> posted_;
};
