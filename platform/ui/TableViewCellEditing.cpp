// A cell in editing mode: the delete or insert control at the left, the
// reorder control at the right, the delete confirmation button, and where
// the content goes meanwhile.
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <cairo.h>

#include <cmath>

namespace ui {

namespace {
// Keeps a cell's editing state in a few flags and works out from them which controls show and how
// much room they take. The setters store a flag and ask for layout, while entering or leaving
// editing and showing or hiding the confirmation go through changeEditingLook, which can animate
// the step between two layouts. The controls are made together once and afterwards shown or hidden
// by alpha and frame. Taps and drags carry no decision here: they go up to the table that is the
// cell's superview, and it calls back into the cell to change its look.
constexpr double kEditingIndent = 38;      // room for the delete or insert control
constexpr double kControlDiameter = 22;
constexpr double kControlCentreX = 24;
constexpr double kReorderWidth = 48;       // the reorder control's touch area
constexpr double kReorderLineWidth = 18;
constexpr double kConfirmationPadding = 15;
constexpr double kConfirmationFontSize = 17;
constexpr double kEditingDuration = 0.3;
const Color kDeleteRed{1, 59.0 / 255, 48.0 / 255, 1};
const Color kInsertGreen{76.0 / 255, 217.0 / 255, 100.0 / 255, 1};
const Color kReorderGrey{0.62, 0.62, 0.64, 1};

// A filled circle with a white bar (delete) or a white cross (insert).
Image::Ptr controlImage(TableViewCellEditingStyle style) {
    // With a diameter of 22 the centre is 11, so the bar covers x 5 to 17 and y 10 to 12, and the
    // upright stroke of the cross covers x 10 to 12 and y 5 to 17.
    auto draw = [](bool plus, const Color& fill) {
        const double d = kControlDiameter;
        return Image::draw({d, d}, Screen::main().scale(), [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, 1);
            cairo_arc(cr, d / 2, d / 2, d / 2, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_rectangle(cr, d / 2 - 6, d / 2 - 1, 12, 2);
            if (plus) cairo_rectangle(cr, d / 2 - 1, d / 2 - 6, 2, 12);
            cairo_fill(cr);
        });
    };
    // Both images are drawn on the first call, at the main screen's scale at that moment, and then
    // shared by all cells.
    static const Image::Ptr remove = draw(false, kDeleteRed), insert = draw(true, kInsertGreen);
    // Any style but insert gives the delete image, none included.
    return style == TableViewCellEditingStyle::insert ? insert : remove;
}

// Three grey lines.
Image::Ptr reorderImage() {
    static const Image::Ptr image = Image::draw({kReorderLineWidth, 10.5}, Screen::main().scale(), [](cairo_t* cr) {
        cairo_set_source_rgba(cr, kReorderGrey.r, kReorderGrey.g, kReorderGrey.b, 1);
        // The last line starts at 9 and is 1.5 thick, so it ends at 10.5, the image's height; a
        // change to one needs the other.
        for (double y : {0.0, 4.5, 9.0}) cairo_rectangle(cr, 0, y, kReorderLineWidth, 1.5);
        cairo_fill(cr);
    });
    return image;
}

ImageView::Ptr glyph(const Image::Ptr& image) {
    auto view = ImageView::make({{}, image->size()});
    view->setImage(image);
    // Touches must land on the control around the image, not on the image itself.
    view->setUserInteractionEnabled(false);
    return view;
}
}  // namespace

// The round control at the left; a tap reports to the table.
class TableViewCell::EditingControl : public Control {
public:
    // The cell owns this control and is held by plain reference, so the control must not be used
    // after its cell is gone.
    explicit EditingControl(TableViewCell& cell) : cell_(cell), glyph_(glyph(controlImage(TableViewCellEditingStyle::remove))) {
        addSubview(glyph_);
        addTarget(ControlEvent::TouchUpInside, [this](Control&) { cell_.editingControlTapped(); });
    }
    const char* className() const override { return "UITableViewCellEditControl"; }
    void setStyle(TableViewCellEditingStyle style) {
        // With no style the last image stays, so an insert cross fading out does not turn into a
        // delete bar on the way.
        if (style != TableViewCellEditingStyle::none) glyph_->setImage(controlImage(style));
    }
    // Upright while the row asks for a delete confirmation.
    void setTurned(bool turned) { glyph_->setTransform(turned ? Transform3DMakeRotation(-M_PI / 2, 0, 0, 1) : Transform3D::identity()); }
    // By its centre: the glyph turns about it.
    void layoutSubviews() override { glyph_->setCenter({kControlCentreX, bounds().midY()}); }

private:
    TableViewCell& cell_;
    ImageView::Ptr glyph_;
};

// The handle at the right; it follows the finger and the table moves the row with it.
class TableViewCell::ReorderControl : public Control {
public:
    explicit ReorderControl(TableViewCell& cell) : cell_(cell), glyph_(glyph(reorderImage())) { addSubview(glyph_); }
    const char* className() const override { return "UITableViewCellReorderControl"; }
    void layoutSubviews() override {
        // In a control 48 wide the centre is 48 - 15 - 9 = 24, which leaves the lines' right end
        // 15 from the edge.
        glyph_->setCenter({bounds().maxX() - TableViewCell::margin - kReorderLineWidth / 2, bounds().midY()});
    }

protected:
    // The table may refuse the drag, and its answer is passed on as the result; later phases
    // ignore it.
    bool beginTracking(Point p) override { return cell_.reorderTouch(TouchPhase::Began, p, *this); }
    void continueTracking(Point p) override { cell_.reorderTouch(TouchPhase::Moved, p, *this); }
    void endTracking(Point p) override { cell_.reorderTouch(TouchPhase::Ended, p, *this); }
    void cancelTracking() override { cell_.reorderTouch(TouchPhase::Cancelled, {}, *this); }

private:
    TableViewCell& cell_;
    ImageView::Ptr glyph_;
};

// Null when the cell sits directly in anything but a table, so callers check before use.
TableView* TableViewCell::table() const { return dynamic_cast<TableView*>(superview()); }

void TableViewCell::editingControlTapped() {
    if (TableView* t = table()) t->editingControlTapped(*this);
}

void TableViewCell::confirmationTapped() {
    if (TableView* t = table()) t->deleteConfirmed(*this);
}

bool TableViewCell::reorderTouch(TouchPhase phase, Point inControl, const View& control) {
    TableView* t = table();
    if (!t) return false;
    // The point is taken in the table's coordinates because the cell, and this control with it,
    // moves during the drag.
    const Point p = control.convertPointToView(inControl, t);
    switch (phase) {
    case TouchPhase::Began: return t->beginRowDrag(*this, p);
    case TouchPhase::Moved: t->continueRowDrag(p); break;
    case TouchPhase::Ended: t->endRowDrag(true); break;
    // A cancelled drag puts the row back at its source; an ended one drops it at its target.
    case TouchPhase::Cancelled: t->endRowDrag(false); break;
    }
    return true;
}

// ---- state

void TableViewCell::setEditingStyle(TableViewCellEditingStyle s) {
    editingStyle_ = s;
    setNeedsLayout();
}

void TableViewCell::setShowsReorderControl(bool s) {
    showsReorderControl_ = s;
    setNeedsLayout();
}

void TableViewCell::setReorderAllowed(bool a) {
    reorderAllowed_ = a;
    setNeedsLayout();
}

void TableViewCell::setShouldIndentWhileEditing(bool i) {
    indentWhileEditing_ = i;
    setNeedsLayout();
}

void TableViewCell::setEditing(bool editing, bool animated) {
    changeEditingLook(animated, [&] {
        editing_ = editing;
        // The confirmation button and its room at the right do not depend on editing_, so they
        // would stay after editing ends if this flag were left set.
        if (!editing) confirmationShown_ = false;
    });
}

bool TableViewCell::isShowingReorderControl() const {
    return editing_ && showsReorderControl_ && reorderAllowed_ && !confirmationShown_;
}

void TableViewCell::showDeleteConfirmation(const std::string& title, bool animated) {
    changeEditingLook(animated, [&] {
        // The unanimated path does not create the views beforehand, and the button must exist to
        // take the title.
        ensureEditingViews();
        confirmationButton_->setTitle(title);
        confirmationShown_ = true;
    });
}

void TableViewCell::hideDeleteConfirmation(bool animated) {
    if (!confirmationShown_) return;
    changeEditingLook(animated, [&] { confirmationShown_ = false; });
}

// Lays the cell out for its present look first, so that new views start from
// their places, then for the changed one (animated when asked).
void TableViewCell::changeEditingLook(bool animated, const std::function<void()>& change) {
    if (!animated) {
        change();
        setNeedsLayout();
        return;
    }
    // Runs before the change, so the views get their old frames and alphas without sliding there.
    // setNeedsLayout forces the pass even when no layout is pending.
    View::performWithoutAnimation([&] {
        ensureEditingViews();
        setNeedsLayout();
        layoutIfNeeded();
    });
    // The flags change outside the animation block; what animates is the layout that reads them.
    change();
    View::animate(kEditingDuration, [&] {
        setNeedsLayout();
        layoutIfNeeded();
    });
}

View* TableViewCell::editingControl() const {
    const bool shown = editing_ && editingStyle_ != TableViewCellEditingStyle::none;
    return shown ? editingControl_.get() : nullptr;
}

Button* TableViewCell::deleteConfirmationButton() const { return confirmationShown_ ? confirmationButton_.get() : nullptr; }

View* TableViewCell::reorderControl() const { return isShowingReorderControl() ? reorderControl_.get() : nullptr; }

// ---- layout

void TableViewCell::ensureEditingViews() {
    // The three views are created together, so this one pointer stands for all of them.
    if (editingControl_) return;
    editingControl_ = std::make_shared<EditingControl>(*this);
    reorderControl_ = std::make_shared<ReorderControl>(*this);
    confirmationButton_ = Button::make(ButtonType::custom);
    confirmationButton_->setBackgroundColor(kDeleteRed);
    confirmationButton_->setTitleColor(Color::white());
    confirmationButton_->titleLabel().setFontSize(kConfirmationFontSize);
    confirmationButton_->addTarget(ControlEvent::TouchUpInside, [this](Control&) { confirmationTapped(); });
    // Starting transparent, and outside any running animation, lets the first appearance be a
    // clean fade in.
    View::performWithoutAnimation([&] {
        for (const View::Ptr& v : {View::Ptr(editingControl_), View::Ptr(reorderControl_), View::Ptr(confirmationButton_)}) {
            v->setAlpha(0);
            addSubview(v);
        }
    });
}

double TableViewCell::editingIndent() const {
    if (!editing_) return 0;
    // A row with a control is indented even when indentWhileEditing_ is false; that flag matters
    // for a row without one.
    if (editingStyle_ != TableViewCellEditingStyle::none) return kEditingIndent;
    return indentWhileEditing_ ? kEditingIndent : 0;
}

double TableViewCell::editingRightInset() const {
    // The confirmation takes the reorder control's place, so their widths never add up.
    if (confirmationShown_) return confirmationWidth();
    return isShowingReorderControl() ? kReorderWidth : 0;
}

// As wide as its title wants.
double TableViewCell::confirmationWidth() const {
    // Before the button exists there is no title to measure, and no room is taken.
    if (!confirmationButton_) return 0;
    const Button& button = *confirmationButton_;
    // Measures at the size the button's label was given on creation. A title 50 wide gives 50 + 2
    // * 15 = 80.
    return measureText(button.currentTitle(), button.titleLabel().fontName(), kConfirmationFontSize).width +
           2 * kConfirmationPadding;
}

// The controls shown are opaque, the others transparent (so touches pass
// them by); the confirmation waits beyond the right edge.
void TableViewCell::layoutEditingViews(const Rect& b) {
    if (!editingControl_) return;
    editingControl_->setStyle(editingStyle_);
    editingControl_->setTurned(confirmationShown_);
    // The full row height takes taps, not just the circle, which spans x 13 to 35 within the 38.
    editingControl_->setFrame({b.minX(), b.minY(), kEditingIndent, b.height()});
    editingControl_->setAlpha(editingControl() ? 1.0f : 0.0f);
    reorderControl_->setFrame({b.maxX() - kReorderWidth, b.minY(), kReorderWidth, b.height()});
    reorderControl_->setAlpha(isShowingReorderControl() ? 1.0f : 0.0f);
    View& button = *confirmationButton_;
    const double w = confirmationWidth();
    // The width is the same in both places, so the button slides: with a right edge of 320 and a
    // width of 80 it moves between x 320 and 240.
    button.setFrame({confirmationShown_ ? b.maxX() - w : b.maxX(), b.minY(), w, b.height()});
    button.setAlpha(confirmationShown_ ? 1.0f : 0.0f);
    // The last one raised ends on top, so the confirmation covers the reorder control while one
    // fades and the other slides in.
    for (const View* v : std::initializer_list<const View*>{editingControl_.get(), reorderControl_.get(), confirmationButton_.get()})
        bringSubviewToFront(v);
}

}  // namespace ui
