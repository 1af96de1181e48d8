#include "platform/render/Text.h"

#include <pango/pangocairo.h>

#include <memory>
#include <utility>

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

// One context per thread (pango's font map is per thread). Metrics are not
// hinted, so a text measures the same at every scale it is drawn at.
PangoContext* textContext() {
    thread_local std::unique_ptr<PangoContext, decltype(&g_object_unref)> context = [] {
        PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(ctx, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        return std::unique_ptr<PangoContext, decltype(&g_object_unref)>(ctx, &g_object_unref);
    }();
    return context.get();
}

using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

Layout lineLayout(const std::string& text, const std::string& fontName, double fontSize) {
    Layout layout(pango_layout_new(textContext()), &g_object_unref);
    pango_layout_set_font_description(layout.get(), fontDescription(fontName, fontSize).get());
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
    return layout;
}

ui::Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

PangoAlignment pangoAlignment(ui::TextAlignment a) {
    switch (a) {
        case ui::TextAlignment::center: return PANGO_ALIGN_CENTER;
        case ui::TextAlignment::right: return PANGO_ALIGN_RIGHT;
        case ui::TextAlignment::left: break;
    }
    return PANGO_ALIGN_LEFT;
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
    const Layout full = lineLayout(lines.front(), label.fontName(), label.fontSize());
    const double baseline = bounds.minY() + (bounds.height() - logicalSize(full.get()).height) / 2 + baselineOf(full.get());
    return baseline - baselineOf(first);
}

[[maybe_unused]] const bool kMeasurerInstalled = (installTextMeasurer(), true);

}  // namespace

ui::Size measureText(const std::string& text, const std::string& fontName, double fontSize) {
    return logicalSize(lineLayout(text, fontName, fontSize).get());
}

void drawLabelText(cairo_t* cr, const ui::Label& label) {
    const auto lines = label.displayedLines();
    if (lines.empty() || label.textColor().a <= 0) return;
    const ui::Rect bounds = label.bounds();
    const double fontSize = label.displayedFontSize();

    std::vector<Layout> layouts;
    double blockHeight = 0;
    for (const auto& line : lines) {
        Layout layout = lineLayout(line, label.fontName(), fontSize);
        pango_layout_set_width(layout.get(), int(bounds.width() * PANGO_SCALE));
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
        pango_layout_set_alignment(layout.get(), pangoAlignment(label.textAlignment()));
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
        pango_cairo_update_layout(cr, layout.get());
        pango_cairo_show_layout(cr, layout.get());
        y += logicalSize(layout.get()).height;
    }
    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, c.a);
    }
    cairo_restore(cr);
    // Drawing bound the shared context to this cairo matrix; measuring must not see it.
    pango_context_set_matrix(textContext(), nullptr);
}

void installTextMeasurer() { ui::setTextMeasurer(&measureText); }

}  // namespace render
