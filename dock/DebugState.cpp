// What the dock shows, as JSON for the simulator's dump, and where a loaded
// item sits on screen so that the simulator can touch it. Both are reached by
// name with dlsym.
#include "dock/DebugState.h"

#include "dock/DockView.h"
#include "dock/IconFinder.h"
#include "dock/Orrery.h"
#include "dock/Startup.h"
#include "dock/host/Host.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

#include <cstdlib>
#include <cstring>

namespace dock {

namespace {

using foundation::Json;

Json rect(const ui::Rect& r) {
    return Json::object().set("x", r.origin.x).set("y", r.origin.y).set("width", r.width()).set("height", r.height());
}

// An unset colour becomes null, which keeps it distinct from a transparent one, an object whose
// "a" is 0.
Json colour(const std::optional<ui::Color>& c) {
    if (!c) return nullptr;
    return Json::object().set("r", c->r).set("g", c->g).set("b", c->b).set("a", c->a);
}

// Sixteen numbers in one flat array, row by row: the element at row 3, column 0 lands at index 3 *
// 4 + 0 = 12.
Json matrix(const ui::Transform3D& t) {
    Json m = Json::array();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) m.push(t.at(row, column));
    return m;
}

Json numbers(const std::vector<double>& values) {
    Json a = Json::array();
    for (double v : values) a.push(v);
    return a;
}

Json identifiers(const IdentifierList& list) {
    Json a = Json::array();
    for (const std::string& id : list) a.push(id);
    return a;
}

// Tries the alternatives in turn. The last line takes whatever is left to be a transform and
// std::get throws otherwise, so a new alternative in AnimatedValue needs a branch of its own here.
Json animatedValue(const ui::AnimatedValue& value) {
    if (const double* d = std::get_if<double>(&value)) return *d;
    if (const ui::Rect* r = std::get_if<ui::Rect>(&value)) return rect(*r);
    if (const ui::Point* p = std::get_if<ui::Point>(&value)) return Json::object().set("x", p->x).set("y", p->y);
    return matrix(std::get<ui::Transform3D>(value));
}

// The casts are separate tests, not a chain, so an entry gathers the fields of each animation
// class that its object matches. A plain animation of none of these classes still gets its key and
// duration.
Json animations(const ui::Layer& layer) {
    Json list = Json::array();
    for (const std::string& key : layer.animationKeys()) {
        auto animation = layer.animationForKey(key);
        Json entry = Json::object().set("key", key).set("duration", animation->duration());
        // "beginTime" is left out, rather than null, when the layer reports none for the key.
        if (auto begin = layer.animationBeginTime(key)) entry.set("beginTime", *begin);
        if (auto property = std::dynamic_pointer_cast<const ui::PropertyAnimation>(animation))
            entry.set("keyPath", property->keyPath()).set("additive", property->isAdditive());
        if (auto keyframes = std::dynamic_pointer_cast<const ui::KeyframeAnimation>(animation))
            entry.set("values", numbers(keyframes->values())).set("keyTimes", numbers(keyframes->keyTimes()));
        if (auto basic = std::dynamic_pointer_cast<const ui::BasicAnimation>(animation))
            entry.set("from", animatedValue(basic->fromValue())).set("to", animatedValue(basic->toValue()));
        list.push(std::move(entry));
    }
    return list;
}

// True when the part exists, is not hidden and is attached somewhere below `within`. A label or
// badge that was created but later taken out of the icon therefore counts as not shown.
bool shows(const ui::View::Ptr& part, const ui::View& within) {
    return part && !part->isHidden() && part->isDescendantOfView(&within);
}

// Describes one item's own view. An icon view is asked for its label, badge and artwork through
// the host; any other view is reported as "fallback" with just whether it has an image. The
// opacity, shadow, transform and animation fields after that are common to both kinds.
Json itemView(const ui::View::Ptr& view) {
    const double now = foundation::mediaTime();
    const ui::Layer& layer = view->layer();
    Json v = Json::object();
    const bool icon = host::isIconView(view);
    v.set("kind", icon ? "icon" : "fallback").set("frame", rect(view->frame()));
    if (icon) {
        ui::View::Ptr label = host::labelView(view);
        v.set("label", shows(label, *view)).set("badge", shows(host::badgeView(view), *view));
        // Reported even while the label is hidden; null means either no label or a label without a
        // background.
        v.set("labelBackground", label ? colour(label->backgroundColor()) : Json(nullptr));
        ui::View::Ptr artwork = host::iconImageView(view);
        v.set("artworkFrame", artwork ? rect(artwork->frame()) : Json(nullptr));
    } else {
        // The image view is expected as the first subview. An empty view, or a first subview of
        // another class, gives "image": false.
        auto image = view->subviews().empty() ? nullptr : std::dynamic_pointer_cast<ui::ImageView>(view->subviews()[0]);
        v.set("image", image && image->image() != nullptr);
    }
    // "alpha" is the value set on the view, while "presentationOpacity" is sampled at `now`, so
    // the two can differ while a fade is running.
    v.set("alpha", double(view->alpha())).set("presentationOpacity", double(layer.presentationOpacity(now)));
    v.set("shadow", Json::object()
                        .set("color", colour(layer.shadowColor()))
                        .set("opacity", double(layer.shadowOpacity()))
                        .set("radius", layer.shadowRadius())
                        .set("offset", Json::array().push(layer.shadowOffset().width).push(layer.shadowOffset().height)));
    v.set("sublayerTransform", matrix(layer.sublayerTransform()));
    v.set("animations", animations(layer));
    return v;
}

// Walks the views the carousel has loaded, not the whole item list, so the result can be shorter
// than "items".
Json loadedItems(const Orrery& orrery) {
    Json loaded = Json::array();
    const Carousel& carousel = *orrery.carousel();
    for (const auto& [index, view] : carousel.itemViews()) {
        Json item = Json::object().set("index", index);
        // A loaded index need not have an identifier: with 5 items, index 5 or -1 gets a null "id"
        // instead of reading outside the list.
        const bool inRange = index >= 0 && index < static_cast<std::int64_t>(orrery.items().size());
        item.set("id", inRange ? Json(orrery.items()[index]) : Json(nullptr));
        // These values belong to the carousel's container around the item; the item's own alpha
        // and transform appear under "view".
        if (ui::View* container = carousel.containerForIndex(index)) {
            item.set("alpha", double(container->alpha()))
                .set("hidden", container->isHidden())
                .set("transform", matrix(container->transform()));
        }
        if (view) item.set("view", itemView(view));
        loaded.push(std::move(item));
    }
    return loaded;
}

// "inDock" asks for the dock view as the direct superview, so it is false for a label nested
// deeper and while no dock view is captured.
Json label(const ui::Label& l) {
    return Json::object()
        .set("text", l.text())
        .set("hidden", l.isHidden())
        .set("frame", rect(l.frame()))
        .set("background", colour(l.backgroundColor()))
        .set("textColor", colour(l.textColor()))
        .set("centred", l.textAlignment() == ui::TextAlignment::center)
        .set("fitsWidth", l.adjustsFontSizeToFitWidth())
        .set("inDock", dockView() && l.superview() == dockView().get());
}

// Deceleration rate, perspective and scroll speed are not listed here, because dockState reports
// the values the carousel itself holds.
Json metrics(const contract::CarouselMetrics& m) {
    return Json::object()
        .set("dockRadiusH", double(m.dockRadiusH))
        .set("dockRadiusV", double(m.dockRadiusV))
        .set("iconScaleH", double(m.iconScaleH))
        .set("iconScaleV", double(m.iconScaleV))
        .set("iconSpacingH", double(m.iconSpacingH))
        .set("iconSpacingV", double(m.iconSpacingV))
        .set("tiltH", double(m.tiltH))
        .set("tiltV", double(m.tiltV))
        .set("maxVisibleCountH", m.maxVisibleCountH)
        .set("maxVisibleCountV", m.maxVisibleCountV)
        .set("countDependant", m.countDependant)
        .set("showBackface", m.showBackface)
        .set("wraps", m.wraps)
        .set("bouncing", m.bouncing)
        .set("anim", m.anim);
}

// The answer to every option, with -1 passed as the engine's default.
Json optionAnswers(Orrery& orrery) {
    Json answers = Json::array();
    // The position in the array is the option's number minus ZoetropeOptionWrapping. An option
    // added after ZoetropeOptionFadeFloor stays out until this bound is moved.
    for (std::int64_t option = ZoetropeOptionWrapping; option <= ZoetropeOptionFadeFloor; ++option)
        answers.push(orrery.valueForOption(*orrery.carousel(), static_cast<ZoetropeOption>(option), -1.0));
    return answers;
}

// Dereferences the carousel, both item lists and the status label without testing them, so it may
// be called only once the controller is fully set up; OrreryCopyDebugState checks orreryHasRun for
// that.
Json dockState(Orrery& orrery) {
    const Carousel& carousel = *orrery.carousel();
    Json dock = Json::object();
    dock.set("inDock", dockView() && carousel.superview() == dockView().get());
    dock.set("frame", rect(orrery.frame()))
        .set("carouselFrame", rect(carousel.frame()))
        .set("presentationFrame", rect(carousel.presentationFrame(foundation::mediaTime())))
        .set("type", carousel.type())
        .set("vertical", carousel.isVertical())
        .set("isRotated", carousel.isRotated())
        .set("items", identifiers(orrery.items()))
        .set("origItems", identifiers(orrery.origItems()))
        .set("currentLongHold", orrery.currentLongHold() ? Json(*orrery.currentLongHold()) : Json(nullptr))
        .set("label", label(*orrery.holdStatusLabel()))
        .set("scrollOffset", carousel.scrollOffset())
        .set("currentItemIndex", carousel.currentItemIndex())
        .set("numberOfItems", carousel.numberOfItems())
        .set("numberOfVisibleItems", carousel.numberOfVisibleItems())
        .set("wrapEnabled", carousel.wrapEnabled())
        .set("itemWidth", carousel.itemWidth())
        .set("perspective", carousel.perspective())
        .set("decelerationRate", carousel.decelerationRate())
        .set("scrollSpeed", carousel.scrollSpeed())
        .set("bounces", carousel.bounces())
        .set("springBoard", orrery.springBoard() != nullptr)
        .set("currentOrientation", orrery.currentOrientation())
        .set("iconCache", static_cast<std::int64_t>(IconFinder::sharedInstance().cachedIdentifierCount()));
    // Merged into the dock object itself, so the metrics sit beside "type" and "frame". A new
    // metric needs a name not already used above, such as "bouncing" next to the carousel's
    // "bounces".
    dock.merge(metrics(orrery.metrics()));
    dock.set("optionAnswers", optionAnswers(orrery));
    dock.set("carouselAnimations", animations(carousel.layer()));
    dock.set("loaded", loadedItems(orrery));
    return dock;
}

}  // namespace

}  // namespace dock

// Builds the text in C++ strings and hands out a malloc'd copy, so that a caller that found the
// function by name can release it with plain free. The result is null when the allocation fails.
extern "C" char* OrreryCopyDebugState(void) {
    using foundation::Json;
    Json state = Json::object().set("running", dock::identifiers(*dock::runningApplications()));
    state.set("dock", dock::orreryHasRun() ? dock::dockState(dock::Orrery::sharedInstance()) : Json(nullptr));
    const std::string text = state.dump();
    // One byte more than the text, for the terminating zero that the copy from c_str() includes.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Returns 1 and writes the coordinates on success. On a 0 result neither output is touched, so the
// caller must look at the result before using them.
extern "C" int OrreryItemCentre(long long index, double* x, double* y) {
    if (!dock::orreryHasRun()) return 0;
    const dock::Carousel& carousel = *dock::Orrery::sharedInstance().carousel();
    ui::View* container = carousel.containerForIndex(index);
    if (!container) return 0;
    // Through the container's 3D transform, into the dock view (or the carousel
    // while it is in no dock).
    const ui::View* target = dock::dockView() ? dock::dockView().get() : &carousel;
    // Bounds are in the container's own coordinates, which the conversion starts from. For bounds
    // at (0, 0) of 60 by 80, the point converted is (30, 40).
    const ui::Rect bounds = container->bounds();
    const ui::Point centre = container->convertPointToView({bounds.midX(), bounds.midY()}, target);
    // Either pointer may be null when only the other coordinate is wanted.
    if (x) *x = centre.x;
    if (y) *y = centre.y;
    return 1;
}
