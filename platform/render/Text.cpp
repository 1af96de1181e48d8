#include "platform/render/Text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace render {

namespace {

// Host font names look like "HelveticaNeue" or "HelveticaNeue-Bold": a family,
// then an optional style. Unknown families fall through to the list's substitutes.
constexpr const char* kFallbackFamilies = "Helvetica,Nimbus Sans,sans-serif";
// The substitutes have no thin faces; this family has an extra-light one.
constexpr const char* kLightFamilies = "DejaVu Sans,";

struct StyleName {
    const char* suffix;
    PangoWeight weight;
    PangoStyle style;
};
constexpr StyleName kStyles[] = {
    {"BoldItalic", PANGO_WEIGHT_BOLD, PANGO_STYLE_ITALIC},
    {"Bold", PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL},
    {"Medium", PANGO_WEIGHT_MEDIUM, PANGO_STYLE_NORMAL},
    {"Light", PANGO_WEIGHT_LIGHT, PANGO_STYLE_NORMAL},
    {"Thin", PANGO_WEIGHT_THIN, PANGO_STYLE_NORMAL},
    {"UltraLight", PANGO_WEIGHT_ULTRALIGHT, PANGO_STYLE_NORMAL},
    {"Italic", PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC},
};

using FontDescription = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

FontDescription fontDescription(const std::string& fontName, double fontSize) {
    std::string family = fontName;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle style = PANGO_STYLE_NORMAL;
    if (auto dash = fontName.rfind('-'); dash != std::string::npos) {
        std::string suffix = fontName.substr(dash + 1);
        for (const auto& s : kStyles)
            if (suffix == s.suffix) {
                family = fontName.substr(0, dash);
                weight = s.weight;
                style = s.style;
            }
    }
    FontDescription desc(pango_font_description_new(), &pango_font_description_free);
    const std::string families = (family.empty() ? "" : family + ",") +
                                 (weight < PANGO_WEIGHT_NORMAL ? kLightFamilies : "") + kFallbackFamilies;
    pango_font_description_set_family(desc.get(), families.c_str());
    pango_font_description_set_weight(desc.get(), weight);
    pango_font_description_set_style(desc.get(), style);
    pango_font_description_set_absolute_size(desc.get(), fontSize * PANGO_SCALE);
    return desc;
}

// Text drawn with hinting off measures the same at every scale it is drawn at.
void setUnhinted(PangoContext* ctx) {
    pango_cairo_context_set_resolution(ctx, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
}

using Context = std::shared_ptr<PangoContext>;
using Layout = std::shared_ptr<PangoLayout>;

Context newContext() {
    Context ctx(pango_font_map_create_context(pango_cairo_font_map_get_default()), &g_object_unref);
    setUnhinted(ctx.get());
    return ctx;
}

// pango's font map is per thread, so is everything made from it.
PangoContext* measuringContext() {
    thread_local Context context = newContext();
    return context.get();
}

std::size_t combine(std::size_t seed, std::size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

template <class... T> std::size_t hashOf(const T&... parts) {
    std::size_t seed = 0;
    ((seed = combine(seed, std::hash<T>{}(parts))), ...);
    return seed;
}

// Laid-out text is kept by what it lays out, so a label drawn again (every
// frame of a moving screen) is not laid out again. A full cache forgets the
// entry used longest ago, so the text a screen keeps drawing stays however
// much other text passes through.
template <class Key, class Value> class Cache {
public:
    template <class Make> Value get(const Key& key, Make&& make) {
        if (auto it = index_.find(key); it != index_.end()) {
            byUse_.splice(byUse_.begin(), byUse_, it->second);
            return it->second->second;
        }
        if (index_.size() >= kCapacity) {
            index_.erase(byUse_.back().first);
            byUse_.pop_back();
        }
        byUse_.emplace_front(key, make());
        index_.emplace(key, byUse_.begin());
        return byUse_.front().second;
    }

private:
    static constexpr std::size_t kCapacity = 2048;
    struct Hash {
        std::size_t operator()(const Key& k) const { return k.hash(); }
    };
    using Entries = std::list<std::pair<Key, Value>>;  // the last used first
    Entries byUse_;
    std::unordered_map<Key, typename Entries::iterator, Hash> index_;
};

struct LineKey {
    std::string text, fontName;
    double fontSize;
    bool operator==(const LineKey&) const = default;
    std::size_t hash() const { return hashOf(text, fontName, fontSize); }
};

// The linear part of a cairo matrix: glyphs are rasterised for it (the
// translation does not change them).
struct Linear {
    double xx, yx, xy, yy;
    bool operator==(const Linear&) const = default;
    std::size_t hash() const { return hashOf(xx, yx, xy, yy); }

    // pango lays text out wrongly under a matrix that stretches one axis
    // more than the other (a plane seen turned away): lay it out under the
    // larger scale; cairo still draws the glyphs through the real matrix.
    Linear withoutStretch() const {
        if (xx == yy && yx == -xy) return *this;
        double s = std::max(std::hypot(xx, yx), std::hypot(xy, yy));
        return {s, 0, 0, s};
    }
};

struct DrawnLineKey {
    Linear matrix;
    LineKey line;
    int width;  // pango units
    int alignment;
    bool operator==(const DrawnLineKey&) const = default;
    std::size_t hash() const { return combine(combine(matrix.hash(), line.hash()), hashOf(width, alignment)); }
};

thread_local std::uint64_t layoutsMade = 0;

Layout lineLayout(PangoContext* ctx, const LineKey& key) {
    ++layoutsMade;
    Layout layout(pango_layout_new(ctx), &g_object_unref);
    pango_layout_set_font_description(layout.get(), fontDescription(key.fontName, key.fontSize).get());
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), key.text.c_str(), int(key.text.size()));
    return layout;
}

ui::Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

// A context bound to the cairo matrix's linear part, made once per part;
// binding the shared context to every matrix drawn with would make every
// layout made on it lay itself out again.
PangoContext* drawingContext(cairo_t* cr, const Linear& m) {
    thread_local Cache<Linear, Context> contexts;
    return contexts
        .get(m,
             [&] {
                 Context ctx = newContext();
                 pango_cairo_update_context(cr, ctx.get());
                 PangoMatrix linear{m.xx, m.xy, m.yx, m.yy, 0, 0};
                 pango_context_set_matrix(ctx.get(), &linear);
                 return ctx;
             })
        .get();
}

PangoAlignment pangoAlignment(ui::TextAlignment a) {
    switch (a) {
        case ui::TextAlignment::center: return PANGO_ALIGN_CENTER;
        case ui::TextAlignment::right: return PANGO_ALIGN_RIGHT;
        case ui::TextAlignment::left: break;
    }
    return PANGO_ALIGN_LEFT;
}

// A line as a label places it: in its width, aligned, ended with an ellipsis when it does not fit.
Layout placedLine(PangoContext* ctx, const DrawnLineKey& key) {
    Layout layout = lineLayout(ctx, key.line);
    pango_layout_set_width(layout.get(), key.width);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout.get(), pangoAlignment(ui::TextAlignment(key.alignment)));
    return layout;
}

double baselineOf(PangoLayout* layout) { return double(pango_layout_get_baseline(layout)) / PANGO_SCALE; }

// Where the first line's top goes: the block centred, or, for a shrunk single
// line keeping its baseline, on the baseline the full-size line would have.
// Several lines shrink to fit the height and stay centred: held to the
// full-size block, they would rise out of the frame.
double textTop(const ui::Label& label, PangoLayout* first, double blockHeight) {
    const ui::Rect bounds = label.bounds();
    const double centred = bounds.minY() + (bounds.height() - blockHeight) / 2;
    const auto lines = label.displayedLines();
    const bool shrunk = label.displayedFontSize() < label.fontSize();
    switch (label.baselineAdjustment()) {
        case ui::BaselineAdjustment::none: return bounds.minY();
        case ui::BaselineAdjustment::alignCenters: return centred;
        case ui::BaselineAdjustment::alignBaselines: break;
    }
    if (!shrunk || lines.size() != 1) return centred;
    const Layout full = lineLayout(measuringContext(), LineKey{lines.front(), label.fontName(), label.fontSize()});
    const double baseline = bounds.minY() + (bounds.height() - logicalSize(full.get()).height) / 2 + baselineOf(full.get());
    return baseline - baselineOf(first);
}

[[maybe_unused]] const bool kMeasurerInstalled = (installTextMeasurer(), true);

}  // namespace

ui::Size measureText(const std::string& text, const std::string& fontName, double fontSize) {
    thread_local Cache<LineKey, ui::Size> sizes;
    LineKey key{text, fontName, fontSize};
    return sizes.get(key, [&] { return logicalSize(lineLayout(measuringContext(), key).get()); });
}

std::uint64_t textLayoutsMade() { return layoutsMade; }

ui::Rect textInkArea(const ui::Label& label) {
    const ui::Rect bounds = label.bounds();
    const auto lines = label.displayedLines();
    const double fontSize = label.displayedFontSize();
    thread_local Cache<DrawnLineKey, Layout> measuredLines;
    std::vector<PangoRectangle> inks;
    Layout first;
    double blockHeight = 0;
    for (const auto& line : lines) {
        DrawnLineKey key{{1, 0, 0, 1}, {line, label.fontName(), fontSize}, int(bounds.width() * PANGO_SCALE),
                         int(label.textAlignment())};
        Layout layout = measuredLines.get(key, [&] { return placedLine(measuringContext(), key); });
        if (!first) first = layout;
        PangoRectangle ink;
        pango_layout_get_extents(layout.get(), &ink, nullptr);
        ink.y += int(blockHeight * PANGO_SCALE);
        inks.push_back(ink);
        blockHeight += logicalSize(layout.get()).height;
    }
    if (inks.empty()) return {};
    const double top = textTop(label, first.get(), blockHeight);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& ink : inks) {
        if (ink.width <= 0 || ink.height <= 0) continue;
        x0 = std::min(x0, bounds.minX() + double(ink.x) / PANGO_SCALE);
        y0 = std::min(y0, top + double(ink.y) / PANGO_SCALE);
        x1 = std::max(x1, bounds.minX() + double(ink.x + ink.width) / PANGO_SCALE);
        y1 = std::max(y1, top + double(ink.y + ink.height) / PANGO_SCALE);
    }
    if (!(x1 > x0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void drawLabelText(cairo_t* cr, const ui::Label& label) {
    const auto lines = label.displayedLines();
    if (lines.empty() || label.textColor().a <= 0) return;
    const ui::Rect bounds = label.bounds();
    const double fontSize = label.displayedFontSize();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const Linear linear = Linear{m.xx, m.yx, m.xy, m.yy}.withoutStretch();
    PangoContext* ctx = drawingContext(cr, linear);

    thread_local Cache<DrawnLineKey, Layout> drawnLines;
    std::vector<Layout> layouts;
    double blockHeight = 0;
    for (const auto& line : lines) {
        DrawnLineKey key{linear, {line, label.fontName(), fontSize}, int(bounds.width() * PANGO_SCALE),
                         int(label.textAlignment())};
        Layout layout = drawnLines.get(key, [&] { return placedLine(ctx, key); });
        blockHeight += logicalSize(layout.get()).height;
        layouts.push_back(std::move(layout));
    }

    cairo_save(cr);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(cr);
    const ui::Color& c = label.textColor();
    // Colour glyphs (emoji) ignore the source's alpha: translucent text is
    // drawn opaque into a group that is then painted with the alpha.
    const bool translucent = c.a < 1;
    if (translucent) cairo_push_group(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, translucent ? 1.0 : c.a);
    double y = textTop(label, layouts.front().get(), blockHeight);
    for (const auto& layout : layouts) {
        cairo_move_to(cr, bounds.minX(), y);
        pango_cairo_show_layout(cr, layout.get());
        y += logicalSize(layout.get()).height;
    }
    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, c.a);
    }
    cairo_restore(cr);
}

void installTextMeasurer() { ui::setTextMeasurer(&measureText); }

}  // namespace render
