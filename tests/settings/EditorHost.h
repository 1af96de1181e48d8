// The list editors hosted in process: a navigation controller with the
// editor as its page, a directory of installed applications (some with
// icons), the settings file read back and the change notifications counted.
#pragma once

#include "PageHost.h"

#include "settings/editors/EditorPage.h"
#include "settings/editors/EditorRegistration.h"

#include <set>

class EditorHost : public PageHost {
protected:
    void SetUp() override {
        PageHost::SetUp();
        settings::editors::registerEditorClasses();
        applications_->hasIcon = [this](const std::string& id) { return withIcons_.count(id) != 0; };
    }

    // The editor made by its class name, shown as the navigation's page; its
    // deferred query has run unless `loaded` is false.
    template <class Page>
    std::shared_ptr<Page> openEditor(const std::string& className, bool loaded = true) {
        closePages();
        auto page = runtime::sendClass(className, "new").as<Page>();
        navigation_ = ui::NavigationController::make(page);
        navigation_->view()->setFrame(window_->bounds());
        window_->addSubview(navigation_->view());
        navigation_->viewWillAppear(false);
        navigation_->viewDidAppear(false);
        window_->layoutIfNeeded();
        if (loaded) settle(settings::editors::EditorPage::kCachingDelay);
        return page;
    }

    void writeList(const std::string& key, const std::vector<std::string>& values) {
        contract::updateSettings({{key, foundation::PlistValue(foundation::PlistArray(values.begin(), values.end()))}});
    }
    // The texts of a stored list (empty when missing).
    std::vector<std::string> storedList(const std::string& key) {
        std::vector<std::string> list;
        const auto settings = contract::readSettings();
        if (!settings || !settings->count(key)) return list;
        for (const auto& v : *settings->at(key).array()) list.push_back(v.string() ? *v.string() : "?");
        return list;
    }
    std::vector<std::int64_t> storedCodes() {
        std::vector<std::int64_t> codes;
        const auto settings = contract::readSettings();
        if (!settings || !settings->count("enabledLongHold")) return codes;
        for (const auto& v : *settings->at("enabledLongHold").array()) codes.push_back(*v.integer());
        return codes;
    }
    std::string settingsBytes() { return readRaw(contract::settingsFilePath()); }

    // The texts the rows of a section show, in order.
    std::vector<std::string> rowTexts(ui::TableViewDataSource& page, std::int64_t section) {
        ui::TableView& table = *editorTable();
        std::vector<std::string> texts;
        for (std::int64_t r = 0; r < page.numberOfRowsInSection(table, section); ++r)
            texts.push_back(page.cellForRowAtIndexPath(table, {section, r})->textLabel().text());
        return texts;
    }
    ui::TableView::Ptr editorTable() {
        auto* page = dynamic_cast<settings::editors::EditorPage*>(navigation_->topViewController());
        return page ? page->table() : nullptr;
    }

    std::set<std::string> withIcons_;
};
