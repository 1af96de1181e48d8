/*
 * Keeps titles, colours and images per control state and copies those of the current state into
 * one label and one image view. The setters and the state and tint hooks end in restyle(), which
 * writes both subviews and asks for layout. Measuring and layout read the subviews, not the maps,
 * so a change to a map counts only after restyle().
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kSystemFontSize = 15;
constexpr double kImageTitleGap = 4;
const Color kDisabledGrey{0.56, 0.56, 0.58, 1};

// The result points into the map, so it must not outlive the entry; null means that neither the
// state nor normal has one.
template <class T> const T* lookUp(const std::map<ControlState, T>& values, ControlState state) {
    auto it = values.find(state);
    if (it == values.end()) it = values.find(ControlState::normal);
    return it == values.end() ? nullptr : &it->second;
}
}  // namespace

Button::Button(ButtonType type, Rect frame)
    : Control(frame), type_(type), titleLabel_(Label::make()), imageView_(ImageView::make()) {
    titleLabel_->setFontSize(kSystemFontSize);
    titleLabel_->setTextAlignment(TextAlignment::center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    restyle();
}

Button::Ptr Button::make(ButtonType type, Rect frame) { return std::make_shared<Button>(type, frame); }

// An empty title is still an entry: it hides the normal title in that state instead of falling
// back to it.
void Button::setTitle(std::string title, ControlState state) {
    titles_[state] = std::move(title);
    restyle();
}

std::string Button::titleForState(ControlState state) const {
    const std::string* t = lookUp(titles_, state);
    return t ? *t : "";
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    restyle();
}

Color Button::titleColorForState(ControlState state) const {
    if (auto it = titleColors_.find(state); it != titleColors_.end()) return it->second;
    if (type_ == ButtonType::custom) {
        const Color* normal = lookUp(titleColors_, ControlState::normal);
        return normal ? *normal : Color::white();
    }
    // Grey comes before the normal colour, so a disabled system button keeps a set colour only if
    // it was set for the disabled state itself.
    if (state == ControlState::disabled) return kDisabledGrey;
    if (auto it = titleColors_.find(ControlState::normal); it != titleColors_.end()) return it->second;
    return tintColor();
}

void Button::setImage(Image::Ptr image, ControlState state) {
    images_[state] = std::move(image);
    restyle();
}

Image::Ptr Button::imageForState(ControlState state) const {
    const Image::Ptr* image = lookUp(images_, state);
    return image ? *image : nullptr;
}

// A system button shows a touch by dimming its content.
void Button::restyle() {
    const ControlState s = state();
    titleLabel_->setText(titleForState(s));
    titleLabel_->setTextColor(titleColorForState(s));
    imageView_->setImage(imageForState(s));
    const float dim = type_ == ButtonType::system && s == ControlState::highlighted ? 0.2f : 1.0f;
    // The dimming takes effect at once even when the state changes inside an animation.
    View::performWithoutAnimation([&] {
        titleLabel_->setAlpha(dim);
        imageView_->setAlpha(dim);
    });
    setNeedsLayout();
}

Size Button::sizeThatFits(Size) const {
    const Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    const Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({});
    const double gap = image.width > 0 && title.width > 0 ? kImageTitleGap : 0;
    return {image.width + gap + title.width, std::max(image.height, title.height)};
}

// An image alone fills the button; with a title the two sit side by side,
// centred as one group.
void Button::layoutSubviews() {
    const Rect b = bounds();
    if (titleLabel_->text().empty() && imageView_->image()) {
        imageView_->setFrame(b);
        titleLabel_->setFrame({b.midX(), b.minY(), 0, b.height()});
        return;
    }
    const Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    const double gap = image.width > 0 ? kImageTitleGap : 0;
    // The title gives way when space is short: beside a 30 wide image in a 100 wide button it gets
    // at most 100 - 30 - 4 = 66 points, and never less than 0.
    const double titleWidth = std::max(0.0, std::min(titleLabel_->sizeThatFits({}).width, b.width() - image.width - gap));
    const double x = b.minX() + (b.width() - image.width - gap - titleWidth) / 2;
    imageView_->setFrame({x, b.midY() - image.height / 2, image.width, image.height});
    titleLabel_->setFrame({x + image.width + gap, b.minY(), titleWidth, b.height()});
}

}  // namespace ui
