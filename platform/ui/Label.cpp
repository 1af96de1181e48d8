/*
 * Breaks a label's text into lines, measures them through one process-wide replaceable function,
 * and derives the label's size and shrunken font size from the results. Both size queries and the
 * displayed font size start from linesForWidth. Lines are broken and measured at the full
 * fontSize_, so shrinking the text does not move its line breaks.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <sstream>

namespace ui {

namespace {

// Counts UTF-8 code points by skipping continuation bytes, whose top bits are 10: "é" is the bytes
// C3 A9, and only C3 counts.
std::size_t codePoints(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

Size estimate(const std::string& text, const std::string&, double fontSize) {
    return {0.6 * fontSize * double(codePoints(text)), 1.2 * fontSize};
}

TextMeasurer& measurer() {
    static TextMeasurer current = estimate;
    return current;
}

}  // namespace

void setTextMeasurer(TextMeasurer m) { measurer() = m ? std::move(m) : TextMeasurer(estimate); }

Size measureText(const std::string& text, const std::string& fontName, double fontSize) {
    return measurer()(text, fontName, fontSize);
}

namespace {

// Greedy word wrap of one paragraph; a word wider than the width keeps a line of its own.
void wrapParagraph(const std::string& paragraph, double width, const std::string& font, double size,
                   std::vector<std::string>& lines) {
    std::istringstream words(paragraph);
    std::string line;
    // Extraction skips whitespace, so runs of spaces shrink to one here, while unwrapped lines
    // keep them.
    for (std::string word; words >> word;) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // Without the empty check, a first word that is too wide would push an empty line ahead of
        // itself.
        if (!line.empty() && measureText(longer, font, size).width > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // A paragraph without words still adds one empty line, so blank lines keep their height.
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> Label::linesForWidth(double width) const {
    std::vector<std::string> lines;
    std::istringstream in(text_);
    const bool wraps = numberOfLines_ != 1 && width > 0;
    // Empty text yields no lines at all, and a final '\n' adds no extra one.
    for (std::string paragraph; std::getline(in, paragraph);) {
        if (wraps) wrapParagraph(paragraph, width, fontName_, fontSize_, lines);
        else lines.push_back(paragraph);
    }
    if (numberOfLines_ > 0 && lines.size() > std::size_t(numberOfLines_)) lines.resize(numberOfLines_);
    return lines;
}

std::vector<std::string> Label::displayedLines() const { return linesForWidth(bounds().size.width); }

namespace {
double widestLine(const std::vector<std::string>& lines, const std::string& font, double size) {
    double widest = 0;
    for (const auto& line : lines) widest = std::max(widest, measureText(line, font, size).width);
    return widest;
}
}  // namespace

double Label::displayedFontSize() const {
    const double width = bounds().size.width;
    if (!adjustsFontSize_ || width <= 0) return fontSize_;
    const auto lines = displayedLines();
    // Text width and height grow in proportion to the point size.
    const double natural = widestLine(lines, fontName_, fontSize_);
    double scale = natural > width ? width / natural : 1.0;
    // Several lines also shrink to fit the height.
    if (numberOfLines_ != 1 && bounds().size.height > 0) {
        double height = 0;
        for (const auto& line : lines) height += measureText(line, fontName_, fontSize_).height;
        if (height > bounds().size.height) scale = std::min(scale, bounds().size.height / height);
    }
    if (scale >= 1.0) return fontSize_;
    // With size 20, scale 0.3 and minimum factor 0.5 the result is 10, not 6, so the text may
    // still overflow.
    return std::max(fontSize_ * scale, fontSize_ * minimumScaleFactor_);
}

// A width of 0 turns wrapping off in linesForWidth.
Size Label::intrinsicContentSize() const { return sizeThatFits({numberOfLines_ == 1 ? 0 : bounds().size.width, 0}); }

Size Label::sizeThatFits(Size size) const {
    const auto lines = linesForWidth(size.width);
    if (lines.empty()) return {};
    double height = 0;
    for (const auto& line : lines) height += measureText(line, fontName_, fontSize_).height;
    return {widestLine(lines, fontName_, fontSize_), height};
}

}  // namespace ui
