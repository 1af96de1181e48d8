/*
 * Builds the header from two labels and an image, and reports where layout puts them. The views go
 * by name in a map that the constraint formats refer to, and by consecutive tags on the views
 * themselves. Building uses the names, while the frame report needs only the container, since it
 * finds each view again by its tag.
 */
#include "settings/pages/RootHeader.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "settings/host/Bundle.h"
#include "settings/resources/ProjectInfo.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace settings::pages {

namespace {

// The vertical formats add up to this: the label runs from 10 to 70, and the second label starts
// 10 above its end, at 60, and ends at 100.
constexpr double kHeaderHeight = 100;
constexpr const char* kHeaderFont = "HelveticaNeue-UltraLight";

// The whole layout of the header, in the order the constraints are added.
constexpr std::array<const char*, 5> kHeaderFormats{
    "H:|->=0-[imageView(90)]-10-[label]->=0-|",
    "V:|-13-[imageView(90)]",
    "V:|-10-[label(60)]",
    "V:[label2(40)]",
    "V:[label]-(-10)-[label2]",
};
// Moves the label's centre right of the container's, leaving room for the image on its left. In a
// container 320 wide the centre is at 160 + 60 = 220.
constexpr double kLabelCentreOffset = 60;
// The named views carry these tags, so the dump can find them again.
constexpr std::array<const char*, 3> kViewNames{"label", "label2", "imageView"};
// The tag is this plus the index in kViewNames, so the three views carry 9001, 9002 and 9003. Both
// loops over the names must use the same sum.
constexpr std::int64_t kFirstTag = 9001;

ui::Label::Ptr headerLabel(std::string text, double size, int lines) {
    auto label = ui::Label::make();
    label->setText(std::move(text));
    label->setFontName(kHeaderFont);
    label->setFontSize(size);
    label->setNumberOfLines(lines);
    label->setTextAlignment(ui::TextAlignment::center);
    return label;
}

// The names inside the formats must be keys of the map, and the views must already be in the
// container, since the constraints relate them to it.
void addHeaderConstraints(ui::View& container, const std::map<std::string, ui::View::Ptr>& views) {
    for (const char* format : kHeaderFormats)
        container.addConstraints(ui::LayoutConstraint::constraintsWithVisualFormat(format, {}, views));
    ui::View* label = views.at("label").get();
    container.addConstraint(ui::LayoutConstraint::make(label, ui::LayoutAttribute::CenterX, ui::LayoutRelation::Equal,
                                                       &container, ui::LayoutAttribute::CenterX, 1, kLabelCentreOffset));
    // The credit is centred on the label rather than the container, so it follows the label's
    // offset.
    container.addConstraint(ui::LayoutConstraint::make(views.at("label2").get(), ui::LayoutAttribute::CenterX,
                                                       ui::LayoutRelation::Equal, label, ui::LayoutAttribute::CenterX, 1, 0));
}

}  // namespace

ui::View::Ptr makeRootHeader(double width) {
    auto container = ui::View::make({0, 0, width, kHeaderHeight});
    container->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    auto label = headerLabel("Orrery", 48, 1);
    auto label2 = headerLabel(std::string(resources::kHeaderCredit), 24, 2);
    // The credit's length comes from a resource, so its font may shrink to fit.
    label2->setAdjustsFontSizeToFitWidth(true);
    auto imageView = ui::ImageView::make();
    imageView->setImage(ui::Image::imageWithContentsOfFile(host::bundleResourcePath("Icon-60", "png")));
    const std::map<std::string, ui::View::Ptr> views{{"label", label}, {"label2", label2}, {"imageView", imageView}};
    // Every name in kViewNames needs an entry in the map, as at() throws for a missing one.
    for (std::size_t i = 0; i < kViewNames.size(); ++i) {
        const ui::View::Ptr& view = views.at(kViewNames[i]);
        view->setTag(kFirstTag + static_cast<std::int64_t>(i));
        container->addSubview(view);
    }
    addHeaderConstraints(*container, views);
    return container;
}

// Marking the layout as needed first makes the next call do a pass even if nothing changed. The
// result follows the order of kViewNames, and a view whose tag isn't found is left out.
std::vector<std::pair<std::string, ui::Rect>> rootHeaderFrames(ui::View& header) {
    header.setNeedsLayout();
    header.layoutIfNeeded();
    std::vector<std::pair<std::string, ui::Rect>> frames;
    for (std::size_t i = 0; i < kViewNames.size(); ++i)
        if (ui::View* view = header.viewWithTag(kFirstTag + static_cast<std::int64_t>(i)))
            frames.emplace_back(kViewNames[i], view->frame());
    return frames;
}

}  // namespace settings::pages
