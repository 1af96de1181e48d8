// The settings bundle's pages hosted in process as the Settings application
// hosts them: a key window, a navigation controller with the product's root
// page, the device services recorded, and the user's taps as real touches.
#pragma once

#include "ChosenApplications.h"
#include "SettingsFixture.h"

#include "platform/foundation/DeviceFacts.h"
#include "platform/foundation/SystemCommand.h"
#include "platform/ui/Application.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/Window.h"
#include "settings/exchange/IECell.h"
#include "settings/host/ListController.h"
#include "settings/pages/Registration.h"
#include "settings/pages/RootPage.h"

#include <map>
#include <string>
#include <vector>

// Tests drive the page through open(), the tap helpers and settle(). Time moves only when the run
// loop is advanced, so results that depend on animations or their completions have to be read
// after settling.
class PageHost : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        settings::pages::registerSettingsClasses();
        settings::exchange::registerIECell();
        // The facts are shared by the whole process, so they are reset to defaults for each test.
        foundation::deviceFacts() = foundation::DeviceFacts{};
        ui::setApplicationSource(applications_);
        // The comma expression counts the request and returns 0.
        foundation::setRespringHandler([this] { return ++resprings_, 0; });
        ui::Application::sharedApplication().setURLOpener([this](const std::string& url) {
            urls_.push_back(url);
            return true;
        });
        ui::MailComposeViewController::forgetAllComposers();
        ui::ComposeViewController::forgetAllSheets();
        window_ = ui::Window::make({0, 0, 375, 667});
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // Pages go first, while the services they may use are still in place. The handlers are
        // then cleared because they capture this fixture, which is about to be destroyed.
        closePages();
        ui::setApplicationSource(nullptr);
        foundation::setRespringHandler({});
        ui::Application::sharedApplication().setURLOpener({});
        SettingsFixture::TearDown();
    }

    void createMarker() { writeRaw(settings::pages::kFirstRunMarkerPath, ""); }

    // Opens the product's root page, made anew by its class name.
    std::shared_ptr<settings::pages::OrrerySettingsListController> open() {
        // Closes the earlier page so that the window holds one navigation view at a time.
        closePages();
        root_ = runtime::sendClass("OrrerySettingsListController", "new")
                    .as<settings::pages::OrrerySettingsListController>();
        navigation_ = ui::NavigationController::make(root_);
        navigation_->view()->setFrame(window_->bounds());
        window_->addSubview(navigation_->view());
        navigation_->viewWillAppear(false);
        navigation_->viewDidAppear(false);
        settle();
        return root_;
    }
    void closePages() {
        // The window holds the view as a subview, so it has to be removed there before the
        // references are released.
        if (navigation_) navigation_->view()->removeFromSuperview();
        navigation_.reset();
        root_.reset();
    }

    settings::host::PSListController& topPage() {
        // Casting to a reference throws std::bad_cast if the top page is not a list controller.
        return dynamic_cast<settings::host::PSListController&>(*navigation_->topViewController());
    }

    // Lets animations and their completions run.
    void settle(double seconds = 1.0) {
        // Advances the manual clock instead of waiting, then lays out whatever the completions
        // changed.
        foundation::RunLoop::main().advanceBy(seconds);
        window_->layoutIfNeeded();
    }

    void tapAt(ui::Point inWindow) {
        const double t = foundation::mediaTime();
        window_->sendTouch(ui::TouchPhase::Began, inWindow, t);
        // The end is stamped 0.05 seconds after the start without advancing the clock, so no timer
        // can fire between the two touches.
        window_->sendTouch(ui::TouchPhase::Ended, inWindow, t + 0.05);
        settle();
    }
    void tapView(const ui::View& view) {
        const ui::Rect b = view.bounds();
        tapAt(view.convertPointToView({b.midX(), b.midY()}, nullptr));
    }

    // Taps the first row of the top page with that title, where it is on screen.
    void tapRow(const std::string& title) {
        settings::host::PSListController& page = topPage();
        ui::TableView& table = *page.table();
        for (std::int64_t s = 0; s < page.numberOfSectionsInTableView(table); ++s)
            for (std::int64_t r = 0; r < page.numberOfRowsInSection(table, s); ++r)
                if (page.specifierAtIndexPath({s, r})->name() == title) {
                    const ui::Rect row = table.rectForRowAtIndexPath({s, r});
                    // A row at y 900 gives offset 700 and appears 200 points below the top. A row
                    // at y 100 would give -100, which is raised to the table's minimum offset.
                    table.setContentOffset({0, std::max(table.minimumOffsetY(), row.minY() - 200)});
                    window_->layoutIfNeeded();
                    tapAt(table.convertPointToView({row.midX(), row.midY()}, nullptr));
                    return;
                }
        // Reports the missing title but does not stop the test, so later checks still run against
        // the unchanged page.
        ADD_FAILURE() << "no row " << title;
    }

    // The titles of the top page's rows, group rows as "[title]", in order.
    std::vector<std::string> rowTitles() {
        std::vector<std::string> titles;
        for (const auto& row : topPage().specifiers())
            titles.push_back(row->cellType() == settings::host::PSCellType::Group ? "[" + row->name() + "]" : row->name());
        return titles;
    }

    ui::Window::Ptr window_;
    ui::NavigationController::Ptr navigation_;
    std::shared_ptr<settings::pages::OrrerySettingsListController> root_;
    std::shared_ptr<ChosenApplications> applications_ = std::make_shared<ChosenApplications>();
    // Members are initialized in declaration order, so this must stay below applications_, whose
    // object it refers to.
    ApplicationNames& installed_ = applications_->names;
    int resprings_ = 0;
    std::vector<std::string> urls_;
};
