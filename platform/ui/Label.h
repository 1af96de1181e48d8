// A single- or multi-line text view. Text size comes from a pluggable
// measurer (the compositor installs one backed by real fonts).
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace ui {

enum class TextAlignment { left, center, right };

// Where shrunk text sits: on the baseline the full-size text would have
// (alignBaselines; one line only, several lines are centred), centred
// (alignCenters), or at the top (none).
enum class BaselineAdjustment { alignBaselines, alignCenters, none };

// The size of a text drawn on one line in a font at a point size.
using TextMeasurer = std::function<Size(const std::string& text, const std::string& fontName, double fontSize)>;
// Installs the process's measurer; an empty function restores the default,
// which estimates 0.6 em per character and 1.2 em of line height.
void setTextMeasurer(TextMeasurer measurer);
Size measureText(const std::string& text, const std::string& fontName, double fontSize);

class Label : public View {
public:
    using Ptr = std::shared_ptr<Label>;
    explicit Label(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    static Ptr make(Rect frame = {}) { return std::make_shared<Label>(frame); }
    const char* className() const override { return "UILabel"; }

    const std::string& text() const { return text_; }
    void setText(std::string t) { setDrawn(text_, std::move(t)); }
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string f) { setDrawn(fontName_, std::move(f)); }
    double fontSize() const { return fontSize_; }
    void setFontSize(double s) { setDrawn(fontSize_, s); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { setDrawn(alignment_, a); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { setDrawn(textColor_, c); }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a) { setDrawn(adjustsFontSize_, a); }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double f) { setDrawn(minimumScaleFactor_, f); }
    BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
    void setBaselineAdjustment(BaselineAdjustment b) { setDrawn(baselineAdjustment_, b); }
    // 0 means as many lines as needed. Lines break at '\n'; with more than
    // one line allowed they also wrap between words at the label's width.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n) { setDrawn(numberOfLines_, n); }

    // The point size the text is drawn at: the font size, shrunk (not below
    // minimumScaleFactor of it) to fit the width when adjustsFontSizeToFitWidth,
    // and with more than one line allowed to fit the height too.
    double displayedFontSize() const;
    // The lines that are drawn (at most numberOfLines when it is not 0).
    std::vector<std::string> displayedLines() const;
    // The lines wrapped at `width` (no wrapping for one line or a width <= 0).
    std::vector<std::string> linesForWidth(double width) const;
    // The size of the lines wrapped at the width of `size` (any width when it is 0).
    Size sizeThatFits(Size size) const override;
    // The size of the text on its lines at the current width (unwrapped for one line).
    Size intrinsicContentSize() const override;

private:
    std::string text_;
    std::string fontName_ = "HelveticaNeue";
    double fontSize_ = 17.0;
    TextAlignment alignment_ = TextAlignment::left;
    Color textColor_ = Color::black();
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0.0;
    int numberOfLines_ = 1;
    BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::alignBaselines;
};

}  // namespace ui
