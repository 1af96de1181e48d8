/*
 * Paints what one view shows by itself, through a cairo context whose matrix already maps the
 * view's points to pixels. Small predicates decide which parts exist, and hasContent, paintContent
 * and contentKey all ask them, so the three agree on what there is to draw. The compositor reuses
 * a drawing while contentKey compares equal, so whatever paintContent reads has to be in that key
 * too. Images held by shared pointer pass through a per-thread cache of shrunk copies before the
 * final bilinear draw.
 */
#include "platform/render/Content.h"

#include "platform/render/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace render {

namespace {

// A fully transparent colour counts as no background, so it neither fills nor makes contentArea
// take the whole bounds.
bool hasBackground(const ui::View& view) {
    const auto& bg = view.backgroundColor();
    return bg && bg->a > 0;
}

// Null unless the view really holds an image, so callers may use image() on the result unchecked.
const ui::ImageView* imageViewWithImage(const ui::View& view) {
    auto* iv = dynamic_cast<const ui::ImageView*>(&view);
    return iv && iv->image() ? iv : nullptr;
}

const ui::Label* labelWithText(const ui::View& view) {
    auto* label = dynamic_cast<const ui::Label*>(&view);
    return label && !label->text().empty() ? label : nullptr;
}

// Draws all of `image` scaled into `rect` (points under cr's matrix) with
// `filter`.
void paintScaled(cairo_t* cr, const ui::Image& image, const ui::Rect& rect, cairo_filter_t filter) {
    // The cast is needed to make a surface, which is only read here as a source; the reference
    // belongs to this function and is dropped at the end.
    cairo_surface_t* surface = const_cast<ui::Image&>(image).makeSurface();
    cairo_save(cr);
    cairo_translate(cr, rect.minX(), rect.minY());
    // From here on units are image pixels: a 200 pixel wide image in a 50 point rect is scaled by
    // 0.25.
    cairo_scale(cr, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_set_source_surface(cr, surface, 0, 0);
    // Filter and extend belong to the pattern that setting the source has just created, so they
    // must follow it. Padding repeats the edge pixels, where the default would blend the image's
    // rim with transparency.
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

bool hasBorder(const ui::View& view) {
    return view.layer().borderWidth() > 0 && view.layer().borderColor().a > 0;
}

// Inside the bounds: the stroke's outer edge follows the outline.
void paintBorder(cairo_t* cr, const ui::Layer& layer, const ui::Rect& bounds) {
    // Capped so the inset path cannot turn inside out: a border of 8 on bounds 10 wide becomes 5,
    // which fills them completely.
    const double w = std::min({layer.borderWidth(), bounds.width() / 2, bounds.height() / 2});
    const ui::Color& c = layer.borderColor();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, w);
    // Cairo centres a stroke on its path, so a border of 2 with corner radius 10 runs 1 inside
    // with radius 9, and its outer edge lands on the bounds.
    boundsPath(cr, bounds.insetBy(w / 2, w / 2), std::max(0.0, layer.cornerRadius() - w / 2));
    cairo_stroke(cr);
}

// Images shrunk once per pixel size with a box filter (cairo's GOOD filter;
// bilinear filtering alone skips source pixels and aliases), kept while the
// image lives. A full cache starts over.
class ShrunkImages {
public:
    ui::Image::Ptr get(const std::shared_ptr<const ui::Image>& image, int width, int height) {
        Key key{image.get(), width, height};
        // An address can be reused after its image dies, so a hit also needs the weak reference to
        // yield this very image.
        if (auto it = entries_.find(key); it != entries_.end() && it->second.source.lock() == image)
            return it->second.shrunk;
        // Entries of dead images stay until this point, unless the same key is overwritten first.
        if (entries_.size() >= kCapacity) entries_.clear();
        auto shrunk = ui::Image::make(width, height, 1.0);
        if (!shrunk) return nullptr;
        cairo_surface_t* surface = shrunk->makeSurface();
        cairo_t* cr = cairo_create(surface);
        paintScaled(cr, *image, {0, 0, double(width), double(height)}, CAIRO_FILTER_GOOD);
        cairo_destroy(cr);
        // Finishes pending drawing before the pixels are read through the image.
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        entries_[key] = {image, shrunk};
        return shrunk;
    }

private:
    static constexpr std::size_t kCapacity = 512;
    struct Key {
        const ui::Image* image;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.image) ^ (std::size_t(k.width) << 20) ^ std::size_t(k.height);
        }
    };
    struct Entry {
        std::weak_ptr<const ui::Image> source;
        ui::Image::Ptr shrunk;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

// Draws `image` scaled into `rect`: bilinear, from a copy shrunk to the
// target pixels the rect covers when that is smaller than the image.
void paintImage(cairo_t* cr, const std::shared_ptr<const ui::Image>& image, const ui::Rect& rect) {
    if (rect.isEmpty()) return;
    // The rect's two edges are measured as device vectors, so the size also holds under rotation:
    // 40 points at 2 pixels per point give 80.
    double wx = rect.width(), wy = 0, hx = 0, hy = rect.height();
    cairo_user_to_device_distance(cr, &wx, &wy);
    cairo_user_to_device_distance(cr, &hx, &hy);
    const int width = int(std::lround(std::hypot(wx, wy))), height = int(std::lround(std::hypot(hx, hy)));
    // One smaller axis is enough: a 100x100 image shown at 300x20 gets a 300x20 copy.
    const bool shrinks = width < image->pixelWidth() || height < image->pixelHeight();
    thread_local ShrunkImages shrunkImages;
    // A size rounding to zero, or a copy that could not be made, falls back to the full image.
    if (auto shrunk = shrinks && width > 0 && height > 0 ? shrunkImages.get(image, width, height) : nullptr)
        paintScaled(cr, *shrunk, rect, CAIRO_FILTER_BILINEAR);
    else
        paintScaled(cr, *image, rect, CAIRO_FILTER_BILINEAR);
}

}  // namespace

// A plain reference offers no shared ownership for the cache to watch, so this overload always
// samples the image directly.
void paintImage(cairo_t* cr, const ui::Image& image, const ui::Rect& rect) {
    if (!rect.isEmpty()) paintScaled(cr, image, rect, CAIRO_FILTER_BILINEAR);
}

bool hasContent(const ui::View& view) {
    return hasBackground(view) || view.layer().contents() || imageViewWithImage(view) || labelWithText(view) ||
           hasBorder(view);
}

ui::Rect contentArea(const ui::View& view, const ui::Rect& bounds) {
    const auto* label = labelWithText(view);
    if (!label || hasBackground(view) || view.layer().contents() || imageViewWithImage(view)) return bounds;
    // A point around the ink for antialiasing, never past the bounds (the text is clipped there).
    ui::Rect ink = textInkArea(*label).insetBy(-1, -1);
    // Ink from (10, 4) to (60, 18), grown by a point, gives (9, 3) to (61, 19) inside bounds of
    // 100x20.
    double x0 = std::max(ink.minX(), bounds.minX()), y0 = std::max(ink.minY(), bounds.minY());
    double x1 = std::min(ink.maxX(), bounds.maxX()), y1 = std::min(ink.maxY(), bounds.maxY());
    return x1 > x0 && y1 > y0 ? ui::Rect{x0, y0, x1 - x0, y1 - y0} : ui::Rect{};
}

// Parts that are not drawn leave their fields at the defaults, so changing the border colour at
// zero width, for instance, does not force a redraw.
ContentKey contentKey(const ui::View& view, const ui::Rect& bounds) {
    ContentKey key;
    key.bounds = bounds;
    key.background = view.backgroundColor();
    key.cornerRadius = view.layer().cornerRadius();
    if (hasBorder(view)) {
        key.borderWidth = view.layer().borderWidth();
        key.borderColor = view.layer().borderColor();
    }
    key.contents = view.layer().contents();
    if (auto* iv = imageViewWithImage(view)) {
        key.image = iv->image();
        key.contentMode = int(iv->contentMode());
    }
    if (auto* label = labelWithText(view)) {
        key.text = label->text();
        key.fontName = label->fontName();
        key.fontSize = label->fontSize();
        key.minimumScaleFactor = label->minimumScaleFactor();
        key.alignment = int(label->textAlignment());
        key.numberOfLines = label->numberOfLines();
        key.adjustsFontSize = label->adjustsFontSizeToFitWidth();
        key.textColor = label->textColor();
        key.baselineAdjustment = int(label->baselineAdjustment());
    }
    return key;
}

void boundsPath(cairo_t* cr, const ui::Rect& b, double cornerRadius) {
    // A radius of 30 on a 40x20 box becomes 10, giving round ends instead of overlapping arcs.
    double r = std::clamp(cornerRadius, 0.0, std::min(b.width(), b.height()) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, b.minX(), b.minY(), b.width(), b.height());
        return;
    }
    // Keeps a line from being drawn from an earlier current point to the first arc; the straight
    // sides come from cairo joining each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.maxX() - r, b.minY() + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.maxX() - r, b.maxY() - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.minX() + r, b.maxY() - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.minX() + r, b.minY() + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void paintContent(cairo_t* cr, const ui::View& view, const ui::Rect& bounds) {
    if (hasBackground(view)) {
        const ui::Color& c = *view.backgroundColor();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        boundsPath(cr, bounds, view.layer().cornerRadius());
        cairo_fill(cr);
    }
    if (const auto& contents = view.layer().contents()) paintImage(cr, contents, bounds);
    if (auto* iv = imageViewWithImage(view)) {
        // Content is rasterised within the bounds: aspect-fill and centre overflow is cut there.
        cairo_save(cr);
        // This clip is square even when the layer has a corner radius, and the restore lifts it
        // before the text and border are drawn.
        cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
        cairo_clip(cr);
        paintImage(cr, iv->image(), iv->imageRect());
        cairo_restore(cr);
    }
    if (auto* label = labelWithText(view)) drawLabelText(cr, *label);
    if (hasBorder(view)) paintBorder(cr, view.layer(), bounds);
}

}  // namespace render
