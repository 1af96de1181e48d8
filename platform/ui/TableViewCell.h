// A row of a table: a content view holding the title label, a detail label
// and an image view, an accessory at the right (a custom view or a standard
// mark), and the highlight shown while selected.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace ui {

class TableView;

enum class TableViewCellStyle { defaultStyle, value1, value2, subtitle };
enum class TableViewCellSelectionStyle { none, blue, gray, defaultStyle };
enum class TableViewCellAccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark };
// What the editing mode offers on a row (the control at its left).
enum class TableViewCellEditingStyle { none, remove, insert };

class TableViewCell : public View {
public:
    using Ptr = std::shared_ptr<TableViewCell>;
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    static Ptr make(TableViewCellStyle style = TableViewCellStyle::defaultStyle, std::string reuseIdentifier = "");
    const char* className() const override { return "UITableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called when the table takes the cell from its reuse pool.
    virtual void prepareForReuse();

    View& contentView() { return *contentView_; }
    const View& contentView() const { return *contentView_; }
    Label& textLabel() { return *textLabel_; }
    const Label& textLabel() const { return *textLabel_; }
    // Value at the right (value1), or beneath the title (subtitle).
    Label& detailTextLabel() { return *detailTextLabel_; }
    const Label& detailTextLabel() const { return *detailTextLabel_; }
    ImageView& imageView() { return *imageView_; }
    const ImageView& imageView() const { return *imageView_; }

    // A custom accessory view takes the place of the accessory type's mark.
    const View::Ptr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(View::Ptr view);
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // The view shown at the right now (custom or standard), or null.
    View* shownAccessory() const;

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    bool isSelected() const { return selected_; }
    // Deselecting animated fades the highlight out.
    void setSelected(bool selected, bool animated = false);
    // While a finger rests on the row; shows the same highlight.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    const View& selectedBackgroundView() const { return *selectedBackground_; }

    // Editing mode. The table sets the row's editing style, whether it may
    // move and whether it is indented; the cell itself says whether it
    // offers a reorder control. A delete or insert control always gets its
    // room; the indentation decides for a row without one. While editing
    // the accessory is not shown.
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    void setEditingStyle(TableViewCellEditingStyle s);
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool s);
    bool isReorderAllowed() const { return reorderAllowed_; }
    void setReorderAllowed(bool a);
    bool shouldIndentWhileEditing() const { return indentWhileEditing_; }
    void setShouldIndentWhileEditing(bool i);
    bool isEditing() const { return editing_; }
    // Animated, the controls fade and the content slides.
    void setEditing(bool editing, bool animated = false);
    // The reorder control is on screen now.
    bool isShowingReorderControl() const;
    // The delete confirmation (the table shows it when the delete control is
    // tapped): a red button at the right with this title; the delete
    // control turns upright meanwhile.
    bool isShowingDeleteConfirmation() const { return confirmationShown_; }
    void showDeleteConfirmation(const std::string& title, bool animated);
    void hideDeleteConfirmation(bool animated);
    // The editing views shown now, or null.
    View* editingControl() const;
    Button* deleteConfirmationButton() const;
    View* reorderControl() const;

    // Hairlines the table draws along the row: a top one (a section's first
    // row) and a bottom one from `bottomInset` to the right edge.
    void setSeparators(bool top, double bottomInset, const Color& color);
    const View& bottomSeparator() const { return *bottomSeparator_; }

    // Left margin of the content (the separator starts there too).
    static constexpr double margin = 15.0;
    void layoutSubviews() override;
    void tintColorDidChange() override;

private:
    class EditingControl;
    class ReorderControl;
    void showHighlight(bool animated);
    void showAccessory(bool shown);
    // Editing: the controls report to the table showing the cell.
    TableView* table() const;
    void editingControlTapped();
    void confirmationTapped();
    bool reorderTouch(TouchPhase phase, Point inControl, const View& control);
    void changeEditingLook(bool animated, const std::function<void()>& change);
    void ensureEditingViews();
    void layoutEditingViews(const Rect& b);
    double confirmationWidth() const;
    double editingIndent() const;
    double editingRightInset() const;

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    View::Ptr selectedBackground_, contentView_;
    Label::Ptr textLabel_, detailTextLabel_;
    ImageView::Ptr imageView_;
    View::Ptr accessoryView_, standardAccessory_;
    View::Ptr topSeparator_, bottomSeparator_;
    std::shared_ptr<EditingControl> editingControl_;
    std::shared_ptr<ReorderControl> reorderControl_;
    Button::Ptr confirmationButton_;
    double separatorInset_ = margin;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::none;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::defaultStyle;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::none;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool showsReorderControl_ = false;
    bool reorderAllowed_ = false;
    bool indentWhileEditing_ = true;
    bool confirmationShown_ = false;
};

}  // namespace ui
