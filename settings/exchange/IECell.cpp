/*
 * Builds a table row holding two buttons that run Import and Export, and registers it under its
 * class name. The constructor tries to place the buttons; if the row has no height yet, a later
 * layoutSubviews does it. registerIECell has to run before such a row is made, or the host falls
 * back to a cell chosen by type.
 */
#include "settings/exchange/IECell.h"

#include "settings/exchange/Export.h"
#include "settings/exchange/Import.h"
#include "settings/host/CellClasses.h"

namespace settings::exchange {

namespace {

constexpr ui::Color kOrange{1, 0.5, 0, 1};
constexpr ui::Color kRed{1, 0, 0, 1};
// With every margin and dimension flexible, a button keeps its share of the row when the row
// changes size.
constexpr unsigned kEveryFlexibility = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth |
                                       ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
                                       ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin;

ui::Button::Ptr makeButton(const char* title, const ui::Color& colour, void (*action)()) {
    auto button = ui::Button::make(ui::ButtonType::system);
    button->setTitle(title);
    button->setTitleColor(colour);
    button->layer().setBorderWidth(1);
    button->layer().setCornerRadius(0);
    button->setAutoresizingMask(kEveryFlexibility);
    button->addTarget(ui::ControlEvent::TouchUpInside, [action](ui::Control&) { action(); });
    return button;
}

}  // namespace

PSIECell::PSIECell(ui::TableViewCellStyle style, std::string reuseIdentifier, host::PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)),
      importBtn_(makeButton("Import", kOrange, &Import)),
      exportBtn_(makeButton("Export", kRed, &Export)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    contentView().addSubview(importBtn_);
    contentView().addSubview(exportBtn_);
    place(bounds().size);
}

// Halves of the row once it has a size; the flexibilities keep them so.
void PSIECell::place(ui::Size row) {
    // Frames are set once, and the autoresizing masks work from them afterwards. A row without
    // height would give the masks nothing to scale, so placing waits. A 320 by 44 row gives two
    // buttons 160 wide, at x 0 and x 160.
    if (placed_ || row.height <= 0) return;
    placed_ = true;
    importBtn_->setFrame({0, 0, row.width / 2, row.height});
    exportBtn_->setFrame({row.width / 2, 0, row.width / 2, row.height});
}

void PSIECell::layoutSubviews() {
    PSTableCell::layoutSubviews();
    place(contentView().bounds().size);
}

void registerIECell() {
    host::registerCellClass("PSIECell", [](ui::TableViewCellStyle style, std::string reuse, host::PSSpecifier::Ptr row) {
        return std::make_shared<PSIECell>(style, std::move(reuse), std::move(row));
    });
}

}  // namespace settings::exchange
