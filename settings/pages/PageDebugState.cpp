/*
 * Describes the carousel preview and the colour picker as JSON and adds that to the host's dump of
 * the page. registerPageDebugStates installs one debugState method on each of the two page
 * classes. Such a method takes the host's text, parses it, appends one member and returns the
 * result as text. The helpers between them turn views, layers, colours and transforms into JSON
 * values, from single colours up to the whole carousel.
 */
#include "settings/pages/PageDebugState.h"

#include "platform/foundation/RunLoop.h"
#include "platform/runtime/Runtime.h"
#include "settings/host/DebugState.h"
#include "settings/pages/CarouselCell.h"
#include "settings/pages/CarouselItemView.h"
#include "settings/pages/CarouselSettingsController.h"
#include "settings/pages/ColorPicker.h"

#include <nlohmann/json.hpp>

namespace settings::pages {

namespace {

using Json = nlohmann::ordered_json;

// Appended, not looked up: ordered_json finds keys linearly.
void add(Json& object, const char* key, Json value) {
    // get_ref throws unless the value already is an object, hence the Json::object() that callers
    // start from. Appending skips the check for an existing key, so a key must be added once per
    // object or it would appear twice.
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

// The preview is described as the home screen describes its dock: frames and
// colours as objects.
Json colour(const std::optional<ui::Color>& c) {
    // A missing colour becomes null, which keeps it apart from a fully transparent one, an object
    // whose "a" is 0.
    if (!c) return nullptr;
    Json v = Json::object();
    add(v, "r", c->r);
    add(v, "g", c->g);
    add(v, "b", c->b);
    add(v, "a", c->a);
    return v;
}

Json rect(const ui::Rect& r) {
    Json v = Json::object();
    add(v, "x", r.origin.x);
    add(v, "y", r.origin.y);
    add(v, "width", r.width());
    add(v, "height", r.height());
    return v;
}

// The picker's colour as four unit components and its frame as the rows' frames are.
Json components(const ui::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json frameArray(const ui::Rect& r) { return Json::array({r.origin.x, r.origin.y, r.width(), r.height()}); }

// Sixteen numbers in a flat array, row by row: row 3, column 0 lands at index 3 * 4 + 0 = 12.
Json matrix(const ui::Transform3D& t) {
    Json m = Json::array();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) m.push_back(t.at(row, column));
    return m;
}

Json animations(const ui::Layer& layer) {
    Json list = Json::array();
    for (const std::string& key : layer.animationKeys()) {
        auto animation = layer.animationForKey(key);
        Json entry = Json::object();
        add(entry, "key", key);
        add(entry, "duration", animation->duration());
        // The member is left out, not set to null, when the layer reports no begin time for the
        // key.
        if (auto begin = layer.animationBeginTime(key)) add(entry, "beginTime", *begin);
        if (auto property = std::dynamic_pointer_cast<const ui::PropertyAnimation>(animation)) {
            add(entry, "keyPath", property->keyPath());
            add(entry, "additive", property->isAdditive());
        }
        // Tested apart from the property cast above, so an animation that passes both casts gets
        // both sets of members.
        if (auto keyframes = std::dynamic_pointer_cast<const ui::KeyframeAnimation>(animation)) {
            add(entry, "values", keyframes->values());
            add(entry, "keyTimes", keyframes->keyTimes());
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// The view must not be null; loaded checks that before calling. A view that is not a
// CarouselItemView still gets its frame, opacity, transform and animations, but no "image",
// "label" or "shadow".
Json itemView(const ui::View::Ptr& view) {
    Json v = Json::object();
    auto item = std::dynamic_pointer_cast<CarouselItemView>(view);
    add(v, "frame", rect(view->frame()));
    add(v, "alpha", view->alpha());
    // The opacity at this moment of the media clock, which can differ from alpha while an
    // animation is running.
    add(v, "presentationOpacity", view->layer().presentationOpacity(foundation::mediaTime()));
    if (item) {
        add(v, "image", item->imageView()->image() != nullptr);
        const ui::Label& label = *item->label();
        Json l = Json::object();
        add(l, "text", label.text());
        add(l, "alpha", label.alpha());
        add(l, "frame", rect(label.frame()));
        add(l, "background", colour(label.backgroundColor()));
        add(v, "label", std::move(l));
        const ui::Layer& layer = item->imageView()->layer();
        Json shadow = Json::object();
        add(shadow, "color", colour(layer.shadowColor()));
        add(shadow, "opacity", layer.shadowOpacity());
        add(shadow, "radius", layer.shadowRadius());
        add(shadow, "offset", Json::array({layer.shadowOffset().width, layer.shadowOffset().height}));
        add(v, "shadow", std::move(shadow));
    }
    add(v, "sublayerTransform", matrix(view->layer().sublayerTransform()));
    add(v, "animations", animations(view->layer()));
    return v;
}

// Lists the item views the carousel holds at present, which need not be all its items. The cell
// must have a carousel, as the pointer is dereferenced at once.
Json loaded(const PSCarouselCell& cell) {
    Json list = Json::array();
    const Zoetrope& carousel = *cell.carousel();
    for (const auto& [index, view] : carousel.itemViews()) {
        Json item = Json::object();
        add(item, "index", index);
        // The carousel's index may lie outside the cell's item list. With 3 items, indexes 0 to 2
        // give an id, while -1 or 3 gives null. The test against 0 comes first, so the later cast
        // to an unsigned type cannot wrap.
        const bool inRange = index >= 0 && index < static_cast<std::int64_t>(cell.items().size());
        add(item, "id", inRange ? Json(cell.items()[static_cast<std::size_t>(index)]) : Json(nullptr));
        // Without a container the entry still lists its index and id, but no alpha, hidden state,
        // transform or centre.
        if (const ui::View* container = carousel.containerForIndex(index)) {
            add(item, "alpha", container->alpha());
            add(item, "hidden", container->isHidden());
            add(item, "transform", matrix(container->transform()));
            // Where a finger touches the item, in window coordinates.
            const ui::Rect b = container->bounds();
            const ui::Point centre = container->convertPointToView({b.midX(), b.midY()}, nullptr);
            add(item, "centre", Json::array({centre.x, centre.y}));
        }
        if (view) add(item, "view", itemView(view));
        list.push_back(std::move(item));
    }
    return list;
}

// Takes the half-built state by value and returns it with the cell's metrics appended, so the
// caller moves it in and assigns the result back.
Json fields(const PSCarouselCell& cell, Json state) {
    const contract::CarouselMetrics& m = cell.metrics();
    add(state, "anim", m.anim);
    add(state, "countDependant", m.countDependant);
    add(state, "showBackface", m.showBackface);
    add(state, "wraps", m.wraps);
    add(state, "bouncing", m.bouncing);
    add(state, "dockRadiusV", m.dockRadiusV);
    add(state, "iconScaleV", m.iconScaleV);
    add(state, "iconSpacingV", m.iconSpacingV);
    add(state, "maxVisibleCountV", m.maxVisibleCountV);
    add(state, "tiltV", m.tiltV);
    // The "Field" suffix keeps the cell's own metrics apart from the carousel's live
    // decelerationRate, perspective and scrollSpeed, which preview has already added under the
    // plain names.
    add(state, "decelerationRateField", m.decelerationRate);
    add(state, "perspectiveField", m.perspective);
    add(state, "scrollSpeedField", m.scrollSpeed);
    // The highlight comes from previewHighlight(), not from the cell's metrics.
    add(state, "highlight", previewHighlight().on);
    add(state, "highlightColor", colour(previewHighlight().colour));
    return state;
}

Json preview(const PSCarouselCell& cell) {
    const Zoetrope& carousel = *cell.carousel();
    Json state = Json::object();
    // A null target view means window coordinates, whereas the item views' frames are given in
    // their superviews' coordinates.
    add(state, "frame", rect(carousel.convertRectToView(carousel.bounds(), nullptr)));
    add(state, "type", carousel.type());
    add(state, "items", cell.items());
    add(state, "scrollOffset", carousel.scrollOffset());
    add(state, "currentItemIndex", carousel.currentItemIndex());
    add(state, "numberOfItems", carousel.numberOfItems());
    add(state, "numberOfVisibleItems", carousel.numberOfVisibleItems());
    add(state, "wrapEnabled", carousel.wrapEnabled());
    add(state, "itemWidth", carousel.itemWidth());
    add(state, "perspective", carousel.perspective());
    add(state, "decelerationRate", carousel.decelerationRate());
    add(state, "scrollSpeed", carousel.scrollSpeed());
    add(state, "bounces", carousel.bounces());
    state = fields(cell, std::move(state));
    add(state, "loaded", loaded(cell));
    return state;
}

// The preview row's cell while it is on screen.
const PSCarouselCell* shownPreview(CarouselSettingsController& page) {
    // The first row with this cell class decides the answer. The result is null when that row has
    // no index path, or when the table returns no cell or one of another class.
    for (const host::PSSpecifier::Ptr& row : page.specifiers()) {
        if (host::textProperty(*row, "cellClass") != "PSCarouselCell") continue;
        const auto path = page.indexPathForSpecifier(row);
        return path ? dynamic_cast<const PSCarouselCell*>(page.table()->cellForRowAtIndexPath(*path)) : nullptr;
    }
    return nullptr;
}

Json picker(const PSColorPicker& page) {
    const ui::ColorPickerView::Ptr& view = page.colorPicker();
    // A picker that exists but has been taken out of its container counts as not shown.
    if (!view || !view->superview()) return nullptr;
    Json state = Json::object();
    add(state, "frame", frameArray(view->frame()));
    add(state, "color", components(view->color()));
    add(state, "brightnessMinimum", view->brightnessMinimum());
    return state;
}

std::string withMember(std::string rows, const char* key, Json value) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so the host's text then goes back unchanged.
    Json state = Json::parse(rows, nullptr, false);
    if (!state.is_object()) return rows;
    add(state, key, std::move(value));
    // An indent of -1 keeps the dump on one line. Invalid UTF-8, say in a label's text, is
    // replaced instead of making dump throw.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

runtime::Value carouselPageState(const runtime::ObjectPtr& self, const runtime::Args&) {
    // An object of another class yields an empty value instead of a dump.
    auto page = std::dynamic_pointer_cast<CarouselSettingsController>(self);
    if (!page) return {};
    const PSCarouselCell* cell = shownPreview(*page);
    return withMember(host::debugState(*page), "preview", cell ? preview(*cell) : Json(nullptr));
}

runtime::Value colorPageState(const runtime::ObjectPtr& self, const runtime::Args&) {
    auto page = std::dynamic_pointer_cast<PSColorPicker>(self);
    if (!page) return {};
    return withMember(host::debugState(*page), "picker", picker(*page));
}

}  // namespace

void registerPageDebugStates() {
    // The looked-up class is used at once, so both class names must be known to the runtime before
    // this runs.
    runtime::getClass("CarouselSettingsController")->addInstanceMethod("debugState", carouselPageState);
    runtime::getClass("PSColorPicker")->addInstanceMethod("debugState", colorPageState);
}

}  // namespace settings::pages
