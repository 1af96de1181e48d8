// Hook installation against a home screen that lacks some classes, operations
// and fields (other system versions): each missing piece removes only its own
// hook. Uses in-process stand-in classes registered in the runtime.
#include "dock/DockView.h"
#include "dock/Hooks.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using runtime::Args;
using runtime::ObjectPtr;
using runtime::Value;

class StandInRootFolder : public runtime::Object {
public:
    explicit StandInRootFolder(const char* className) : className_(className) {}
    const char* className() const override { return className_; }

private:
    const char* className_;
};

TEST(dock_hook_installation, MissingHostPiecesSkipOnlyTheirOwnHooks) {
    int hostLayouts = 0;
    // A dock icon list with only its instance-side count, a root folder view
    // without the dock-view field, and no workspace at all.
    runtime::registerClass("SBDockIconListView").addInstanceMethod(
        "iconsInRowForSpacingCalculation", [](const ObjectPtr&, const Args&) { return Value(4); });
    runtime::registerClass("SBRootFolderView").addInstanceMethod("_layoutSubviews", [&](const ObjectPtr&, const Args&) {
        ++hostLayouts;
        return Value();
    });

    dock::installLoadTimeHooks();

    auto replaced = runtime::replacedOperations();
    std::sort(replaced.begin(), replaced.end());
    EXPECT_EQ(replaced, (std::vector<std::string>{"SBDockIconListView.iconsInRowForSpacingCalculation",
                                                  "SBRootFolderView._layoutSubviews"}));

    auto list = std::make_shared<StandInRootFolder>("SBDockIconListView");
    EXPECT_EQ(runtime::send(list, "iconsInRowForSpacingCalculation").asInt(), 0);

    // Without a `_dockView` field the earlier capture stays, and the host's layout still runs.
    auto earlier = ui::View::make();
    dock::captureDockView(earlier);
    auto rootFolder = std::make_shared<StandInRootFolder>("SBRootFolderView");
    runtime::send(rootFolder, "_layoutSubviews");
    EXPECT_EQ(hostLayouts, 1);
    EXPECT_EQ(dock::dockView(), earlier);

    // Once the class has the field, each pass captures what it holds, replacing the earlier view.
    ui::View::Ptr held = ui::View::make();
    runtime::getClass("SBRootFolderView")->addField("_dockView", [&](runtime::Object&) { return Value(held); });
    runtime::send(rootFolder, "_layoutSubviews");
    EXPECT_EQ(dock::dockView(), held);
    held = nullptr;
    runtime::send(rootFolder, "_layoutSubviews");
    EXPECT_EQ(dock::dockView(), nullptr);
    EXPECT_EQ(hostLayouts, 3);
}

}  // namespace
