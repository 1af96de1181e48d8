// The favorites editor: the applications the dock shows while its
// "Display Favorites" hold action is in force. Section 0 holds the favorites
// in order, section 1 the enabled applications that are not favorites; rows
// are dragged freely within and between them. Every move writes `favApps`.
#pragma once

#include "settings/editors/EditorPage.h"
#include "settings/editors/Favorites.h"

namespace settings::editors {

class OrreryFavoritesController : public EditorPage {
public:
    // The page, its view made, the directory query due in 0.2 seconds.
    static std::shared_ptr<OrreryFavoritesController> make(std::optional<ui::Size> contentSize = std::nullopt);
    explicit OrreryFavoritesController(std::optional<ui::Size> contentSize);
    const char* className() const override { return "OrreryFavoritesController"; }

    const Favorites& lists() const { return lists_; }

    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::string titleForHeaderInSection(ui::TableView&, std::int64_t section) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::none;
    }
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;

protected:
    void cacheData() override;

private:
    Favorites lists_;
};

}  // namespace settings::editors
