// The segmented control: a row of equally wide segments with titles inside a
// rounded outline in the tint colour; the selected segment is filled with the
// tint and shows its title in white, the others show theirs in the tint. A
// tap on a segment other than the selected one selects it and sends
// ValueChanged; the segment under a finger that is down shows a light fill.
// Setting the selection sends nothing.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class SegmentedControl : public Control {
public:
    using Ptr = std::shared_ptr<SegmentedControl>;
    static constexpr std::int64_t noSegment = -1;
    static constexpr double height = 29;
    explicit SegmentedControl(std::vector<std::string> titles = {}, Rect frame = {});
    static Ptr make(std::vector<std::string> titles = {}, Rect frame = {}) {
        return std::make_shared<SegmentedControl>(std::move(titles), frame);
    }
    const char* className() const override { return "UISegmentedControl"; }

    std::int64_t numberOfSegments() const { return std::int64_t(labels_.size()); }
    // Replaces every segment; a selection past the new end is cleared.
    void setTitles(const std::vector<std::string>& titles);
    std::string titleForSegmentAtIndex(std::int64_t index) const;
    void setTitle(std::string title, std::int64_t index);

    // noSegment (-1) when none is selected; an index out of range selects none.
    std::int64_t selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(std::int64_t index);

    // A segment's rectangle in the control's bounds, and the segment under a point (or noSegment).
    Rect rectForSegmentAtIndex(std::int64_t index) const;
    std::int64_t segmentAtPoint(Point p) const;
    // The title label over a segment (centred on it), to find the segment on screen.
    const Label& segment(std::int64_t index) const { return *labels_.at(std::size_t(index)); }

    void layoutSubviews() override;
    void tintColorDidChange() override { restyle(); }
    // Each segment as wide as the widest title with padding, the standard height.
    Size sizeThatFits(Size) const override;
    Size intrinsicContentSize() const override { return sizeThatFits({}); }

protected:
    void stateDidChange() override { restyle(); }
    bool beginTracking(Point p) override;
    void touchUpInside() override;

private:
    void restyle();
    void redraw();
    Color outlineColor() const;

    std::vector<Label::Ptr> labels_;
    std::int64_t selected_ = noSegment;
    std::int64_t pressed_ = noSegment;  // the segment the current touch went down on
};

}  // namespace ui
