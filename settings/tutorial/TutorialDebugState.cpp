/*
 * Builds a JSON text of what the tutorial pager shows and finds a view of its current panel by
 * name. debugState writes the pager's own fields, then addPanel adds those of the current panel,
 * asking by dynamic_cast which kind of panel it is. The small helpers each turn one view,
 * rectangle or carousel into a JSON value, with null for what is absent. Keys come out in the
 * order they are added, as the JSON type keeps insertion order.
 */
#include "settings/tutorial/TutorialDebugState.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "settings/tutorial/OrreryHoldTutViewController.h"
#include "settings/tutorial/OrreryTapTutViewController.h"
#include "settings/tutorial/PurchaseViewController.h"

#include <nlohmann/json.hpp>

namespace settings::tutorial {

namespace {

using Json = nlohmann::ordered_json;

// Appended, not looked up: ordered_json finds keys linearly.
void add(Json& object, const char* key, Json value) {
    // The object's storage is a vector of pairs, so this appends without checking for the key: a
    // key added twice would appear twice. The value must already be an object, as get_ref throws
    // for another type; hence the Json::object() at each start.
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

Json rect(const ui::Rect& r) { return Json::array({r.origin.x, r.origin.y, r.width(), r.height()}); }

Json point(ui::Point p) { return Json::array({p.x, p.y}); }

// A view that is neither label nor button gives an empty string, so its "text" is "" and not null.
std::string textOf(const ui::View& view) {
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) return label->text();
    if (auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle();
    return {};
}

// As drawn at this moment, mid-entrance included.
Json shown(const ui::View::Ptr& view) {
    if (!view) return nullptr;
    // Read once, so that opacity and frame describe the same instant of an animation.
    const double now = foundation::mediaTime();
    Json v = Json::object();
    add(v, "text", textOf(*view));
    add(v, "alpha", view->layer().presentationOpacity(now));
    add(v, "frame", rect(view->presentationFrame(now)));
    return v;
}

// Looks at direct children only and takes the first label; the item view itself and deeper levels
// are not searched.
std::string labelOf(const ui::View& item) {
    for (const auto& child : item.subviews())
        if (auto* label = dynamic_cast<const ui::Label*>(child.get())) return label->text();
    return {};
}

// The items and loaded arrays are filled in one pass, so the same position in both means the same
// item.
Json carouselState(const CarouselPanel& panel) {
    const Zoetrope::Ptr& carousel = panel.carousel();
    if (!carousel) return nullptr;
    Json items = Json::array(), loaded = Json::array();
    for (const auto& [index, view] : carousel->itemViews()) {
        // A null view still adds "", which keeps the two arrays in step.
        items.push_back(view ? labelOf(*view) : "");
        Json item = Json::object();
        add(item, "index", index);
        // Without a container the entry keeps its index and has no "centre" key.
        if (const ui::View* container = carousel->containerForIndex(index))
            add(item, "centre", point(container->convertPointToView(container->bounds().center(), nullptr)));
        loaded.push_back(std::move(item));
    }
    Json c = Json::object();
    add(c, "frame", rect(carousel->convertRectToView(carousel->bounds(), nullptr)));
    add(c, "type", carousel->type());
    add(c, "numberOfItems", carousel->numberOfItems());
    add(c, "currentItemIndex", carousel->currentItemIndex());
    add(c, "items", std::move(items));
    add(c, "loaded", std::move(loaded));
    return c;
}

// Fields that belong to another kind of panel are still written, as null or false. Only "pressed"
// and "holdSection" are left out when the panel is of another kind.
void addPanel(Json& state, Panel& panel) {
    auto* welcome = dynamic_cast<PurchaseViewController*>(&panel);
    auto* demo = dynamic_cast<CarouselPanel*>(&panel);
    auto* hold = dynamic_cast<OrreryHoldTutViewController*>(&panel);
    add(state, "title", shown(panel.titleView()));
    add(state, "description", shown(panel.descriptionView()));
    add(state, "exitButton", welcome ? shown(welcome->exitBtn()) : Json(nullptr));
    // Both arms are wrapped as Json to give the conditional a single type.
    add(state, "picture", welcome ? Json(welcome->pictureName()) : Json(nullptr));
    add(state, "pictureShown", welcome && welcome->orreryImageView() && welcome->orreryImageView()->image());
    add(state, "carousel", demo ? carouselState(*demo) : Json(nullptr));
    if (auto* tap = dynamic_cast<OrreryTapTutViewController*>(&panel)) add(state, "pressed", tap->pressed());
    if (hold) add(state, "holdSection", hold->holdSection());
    add(state, "status", hold && hold->holdStatusLabel() ? Json(hold->holdStatusLabel()->text()) : Json(nullptr));
}

}  // namespace

// With no current panel, page and panel are null and the keys from addPanel are missing
// altogether.
std::string debugState(TutViewController& pager) {
    Panel* panel = pager.currentPanel();
    Json state = Json::object();
    add(state, "page", panel ? Json(panel->index()) : Json(nullptr));
    add(state, "pageCount", pager.pageControl().numberOfPages());
    add(state, "pageIndicator", pager.pageControl().currentPage());
    add(state, "transitioning", pager.isTransitioning());
    add(state, "panel", panel ? Json(panel->className()) : Json(nullptr));
    if (panel) addPanel(state, *panel);
    // Indent -1 puts everything on one line. The replace handler swaps invalid UTF-8 in a label
    // for the replacement character, where the default would throw.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A name counts only on a panel that has such a view: "carousel" on a panel of another kind gives
// null, just like an unknown name.
ui::View::Ptr namedView(TutViewController& pager, const std::string& name) {
    Panel* panel = pager.currentPanel();
    if (!panel) return nullptr;
    auto* welcome = dynamic_cast<PurchaseViewController*>(panel);
    auto* demo = dynamic_cast<CarouselPanel*>(panel);
    auto* hold = dynamic_cast<OrreryHoldTutViewController*>(panel);
    if (name == "title") return panel->titleView();
    if (name == "description") return panel->descriptionView();
    if (name == "exitButton" && welcome) return welcome->exitBtn();
    if (name == "picture" && welcome) return welcome->orreryImageView();
    if (name == "carousel" && demo) return demo->carousel();
    if (name == "status" && hold) return hold->holdStatusLabel();
    return nullptr;
}

}  // namespace settings::tutorial
