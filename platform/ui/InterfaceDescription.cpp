/*
 * Turns a property list into a tree of views with named outlets and with actions wired to an
 * owner. One entry point reads a file and the other takes text; both end in the inner build, which
 * parses the root and hands its view to a Builder. The Builder finds the class, checks the keys,
 * makes the view and runs a setter for each key present; the subviews setter calls back into it
 * for each child. A key path grows along this descent, so a fault is thrown with its place and
 * becomes an empty result at the top.
 */
#include "platform/ui/InterfaceDescription.h"

#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {

using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;

constexpr std::string_view kExtension = ".interface.plist";

// The first fault found, with the key path where it sits.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets the value readers below end in a call to fail with no return statement after
// it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw DescriptionError(where + ": " + what); }

// ---- values

double number(const PlistValue& v, const std::string& where) {
    double d;
    if (const auto* i = v.integer()) d = double(*i);
    else if (const auto* r = v.real()) d = *r;
    else fail(where, "expected a number");
    // NaN would otherwise pass range tests such as d < 0 || d > 1, because both comparisons are
    // false for it.
    if (!std::isfinite(d)) fail(where, "expected a finite number");
    return d;
}

bool boolean(const PlistValue& v, const std::string& where) {
    if (const auto* b = v.boolean()) return *b;
    fail(where, "expected true or false");
}

// The reference points into the parsed property list, so a caller that needs the string after
// building must copy it, as Builder::action does.
const std::string& text(const PlistValue& v, const std::string& where) {
    if (const auto* s = v.string()) return *s;
    fail(where, "expected a string");
}

const PlistArray& list(const PlistValue& v, const std::string& where) {
    if (const auto* a = v.array()) return *a;
    fail(where, "expected an array");
}

// Both bounds are inclusive. Each element is read with its index added to the path, so a bad third
// entry of a frame is reported at "frame[2]".
std::vector<double> numbers(const PlistValue& v, const std::string& where, std::size_t least, std::size_t most) {
    const PlistArray& items = list(v, where);
    if (items.size() < least || items.size() > most)
        fail(where, least == most ? "expected " + std::to_string(least) + " numbers"
                                  : "expected " + std::to_string(least) + " to " + std::to_string(most) + " numbers");
    std::vector<double> out;
    for (std::size_t i = 0; i < items.size(); ++i) out.push_back(number(items[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

double unitNumber(const PlistValue& v, const std::string& where) {
    const double d = number(v, where);
    if (d < 0 || d > 1) fail(where, "expected a number from 0 to 1");
    return d;
}

Color color(const PlistValue& v, const std::string& where) {
    const auto c = numbers(v, where, 3, 4);
    for (double component : c)
        if (component < 0 || component > 255) fail(where, "colour components go from 0 to 255");
    // Alpha is on the 0 to 255 range as well: [255, 0, 51, 51] becomes red 1, green 0, blue 0.2
    // and alpha 0.2. With three components the colour is opaque.
    return {c[0] / 255, c[1] / 255, c[2] / 255, c.size() == 4 ? c[3] / 255 : 1.0};
}

Rect frame(const PlistValue& v, const std::string& where) {
    const auto f = numbers(v, where, 4, 4);
    // Just the size is restricted; a negative x or y is accepted.
    if (f[2] < 0 || f[3] < 0) fail(where, "width and height must not be negative");
    return {f[0], f[1], f[2], f[3]};
}

template <class T> struct Named {
    std::string_view name;
    T value;
};

// Matches the exact spelling, case included, against a table whose length is deduced from the
// array. When nothing matches, the message is put together from the table's names, so an option
// added to a table is accepted and listed with no change here.
template <class T, std::size_t N> T choice(const PlistValue& v, const std::string& where, const Named<T> (&options)[N]) {
    const std::string& s = text(v, where);
    for (const auto& option : options)
        if (option.name == s) return option.value;
    std::string known;
    for (const auto& option : options) known += (known.empty() ? "" : ", ") + std::string(option.name);
    fail(where, "unknown value \"" + s + "\" (one of " + known + ")");
}

// The values are held as unsigned so that several choices can be joined with a bitwise or into one
// mask.
constexpr Named<unsigned> kAutoresizing[] = {
    {"flexibleLeftMargin", Autoresizing::FlexibleLeftMargin}, {"flexibleWidth", Autoresizing::FlexibleWidth},
    {"flexibleRightMargin", Autoresizing::FlexibleRightMargin}, {"flexibleTopMargin", Autoresizing::FlexibleTopMargin},
    {"flexibleHeight", Autoresizing::FlexibleHeight}, {"flexibleBottomMargin", Autoresizing::FlexibleBottomMargin},
};
constexpr Named<TextAlignment> kAlignments[] = {
    {"left", TextAlignment::left}, {"center", TextAlignment::center}, {"right", TextAlignment::right}};
constexpr Named<ContentMode> kContentModes[] = {{"scaleToFill", ContentMode::scaleToFill},
                                                {"aspectFit", ContentMode::aspectFit},
                                                {"aspectFill", ContentMode::aspectFill},
                                                {"center", ContentMode::center}};
constexpr Named<ButtonType> kButtonTypes[] = {{"system", ButtonType::system}, {"custom", ButtonType::custom}};

// A picture or description name stays inside the bundle folder.
bool isPlainFileName(std::string_view name) {
    // "../a.png" fails on its slash, while "..a.png" is an ordinary name and passes. A NUL is
    // refused because a C string path would end there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string inFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // "Pages" and "Pages/" both give "Pages/a.png". An empty folder gets the slash too, so the
    // result is "/a.png".
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

// ---- building

class Builder {
public:
    Builder(std::string_view bundleFolder, const runtime::ObjectPtr& owner) : folder_(bundleFolder), owner_(owner) {}

    View::Ptr build(const PlistValue& description, const std::string& where);
    // Nested views share this one map, so an outlet name must be unique across the whole tree and
    // not just among siblings.
    std::map<std::string, View::Ptr> outlets;

private:
    using Setter = void (*)(Builder&, View&, const PlistValue&, const std::string&);
    // One row of a key table. The setter gets the raw value and its key path, and reports a value
    // that does not fit by throwing through fail.
    struct Key {
        std::string_view name;
        Setter set;
    };
    // make creates the bare view and gets the dictionary for settings that are needed at
    // construction. keys holds what the class accepts beyond kViewKeys, or is kViewKeys itself for
    // a plain view.
    struct ViewClass {
        std::string_view name;
        View::Ptr (*make)(const PlistDict&, const std::string&);
        std::span<const Key> keys;
    };
    static const Key kViewKeys[];
    static const Key kLabelKeys[];
    static const Key kImageViewKeys[];
    static const Key kButtonKeys[];
    static const ViewClass kClasses[];

    static const ViewClass& classOf(const PlistDict& d, const std::string& where);
    Image::Ptr image(const PlistValue& v, const std::string& where) const;
    // Sends the operation to the owner while it lives; it must answer it.
    std::function<void(const runtime::Args&)> action(const PlistValue& v, const std::string& where) const;

    std::string folder_;
    runtime::ObjectPtr owner_;
};

Image::Ptr Builder::image(const PlistValue& v, const std::string& where) const {
    const std::string& name = text(v, where);
    if (!isPlainFileName(name)) fail(where, "\"" + name + "\" is not a file name in the bundle folder");
    // A name with a slash stops the build, whereas a well-formed name whose file cannot be loaded
    // gives a null image and the build goes on.
    return Image::imageWithContentsOfFile(inFolder(folder_, name));
}

std::function<void(const runtime::Args&)> Builder::action(const PlistValue& v, const std::string& where) const {
    const std::string& op = text(v, where);
    if (!owner_) fail(where, "action \"" + op + "\" has no owner to go to");
    // Asking now reports a misspelt operation while the interface is being built instead of at the
    // first tap.
    if (!runtime::respondsTo(owner_, op))
        fail(where, "action \"" + op + "\" is not an operation of " + owner_->className());
    // op is copied because the property list is gone once building ends. The weak pointer keeps an
    // owner that holds these views from being kept alive by its own actions; lock then holds the
    // owner for the length of the send.
    return [weak = std::weak_ptr<runtime::Object>(owner_), op](const runtime::Args& args) {
        if (auto owner = weak.lock()) runtime::send(owner, op, args);
    };
}

// The cast is unchecked. It holds because build applies a class's keys to a view made by the same
// kClasses row, so each row must pair its maker with keys written for that type.
template <class V> V& as(View& v) { return static_cast<V&>(v); }

// classOf has already read "class", so its setter does nothing; the row is there so that the key
// passes the check in build. The order of the rows matters: "tapAction" comes after
// "userInteractionEnabled" and has the last word on it.
const Builder::Key Builder::kViewKeys[] = {
    {"class", [](Builder&, View&, const PlistValue&, const std::string&) {}},
    {"frame", [](Builder&, View& v, const PlistValue& x, const std::string& w) { v.setFrame(frame(x, w)); }},
    {"outlet", [](Builder& b, View& v, const PlistValue& x, const std::string& w) {
         const std::string& name = text(x, w);
         if (name.empty()) fail(w, "an outlet needs a name");
         // emplace leaves an existing entry alone and returns false, so the second use of a name
         // is reported and does not replace the first. A parent enters its outlet before its
         // children do, because "outlet" comes before "subviews" in this table.
         if (!b.outlets.emplace(name, v.self()).second) fail(w, "outlet \"" + name + "\" is named twice");
     }},
    {"autoresizing", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         unsigned mask = Autoresizing::None;
         const PlistArray& flags = list(x, w);
         // Flags add up, so "flexibleWidth" with "flexibleHeight" sets both bits. A repeated flag
         // changes nothing, and an empty list leaves the mask at None.
         for (std::size_t i = 0; i < flags.size(); ++i) mask |= choice(flags[i], w + "[" + std::to_string(i) + "]", kAutoresizing);
         v.setAutoresizingMask(mask);
     }},
    {"backgroundColor", [](Builder&, View& v, const PlistValue& x, const std::string& w) { v.setBackgroundColor(color(x, w)); }},
    {"tintColor", [](Builder&, View& v, const PlistValue& x, const std::string& w) { v.setTintColor(color(x, w)); }},
    {"alpha", [](Builder&, View& v, const PlistValue& x, const std::string& w) { v.setAlpha(float(unitNumber(x, w))); }},
    {"hidden", [](Builder&, View& v, const PlistValue& x, const std::string& w) { v.setHidden(boolean(x, w)); }},
    {"clipsToBounds", [](Builder&, View& v, const PlistValue& x, const std::string& w) { v.setClipsToBounds(boolean(x, w)); }},
    {"userInteractionEnabled", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         v.setUserInteractionEnabled(boolean(x, w));
     }},
    {"tag", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         const auto* i = x.integer();
         if (!i) fail(w, "expected an integer");
         v.setTag(*i);
     }},
    {"subviews", [](Builder& b, View& v, const PlistValue& x, const std::string& w) {
         const PlistArray& children = list(x, w);
         // Each child is complete, with its own subviews, before it is added. The path grows with
         // the depth, as in "view.subviews[0].subviews[2].frame".
         for (std::size_t i = 0; i < children.size(); ++i) v.addSubview(b.build(children[i], w + "[" + std::to_string(i) + "]"));
     }},
    // A tap reports where it landed in the view's own coordinates.
    {"tapAction", [](Builder& b, View& v, const PlistValue& x, const std::string& w) {
         auto send = b.action(x, w);
         auto tap = std::make_shared<TapGestureRecognizer>();
         tap->addTarget([send](GestureRecognizer& r) {
             // The view is asked of the recognizer when the tap happens, so the closure holds no
             // pointer to it; a recognizer with no view is ignored.
             View* tapped = r.view();
             if (r.state() != GestureState::Ended || !tapped) return;
             const Point p = r.locationInView(tapped);
             send({tapped->self(), p.x, p.y});
         });
         v.addGestureRecognizer(tap);
         // Image views start with interaction off and would get no taps without this. It also
         // overrides a "userInteractionEnabled" of false in the same description, since that row
         // has already run.
         v.setUserInteractionEnabled(true);
     }},
};

const Builder::Key Builder::kLabelKeys[] = {
    {"text", [](Builder&, View& v, const PlistValue& x, const std::string& w) { as<Label>(v).setText(text(x, w)); }},
    {"fontName", [](Builder&, View& v, const PlistValue& x, const std::string& w) { as<Label>(v).setFontName(text(x, w)); }},
    {"fontSize", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         const double size = number(x, w);
         if (size <= 0) fail(w, "a font size must be positive");
         as<Label>(v).setFontSize(size);
     }},
    {"textColor", [](Builder&, View& v, const PlistValue& x, const std::string& w) { as<Label>(v).setTextColor(color(x, w)); }},
    {"textAlignment", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         as<Label>(v).setTextAlignment(choice(x, w, kAlignments));
     }},
    {"numberOfLines", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         const auto* n = x.integer();
         // The range is checked before the value is narrowed to int, so a huge count is reported
         // instead of being cut down to some other number.
         if (!n || *n < 0 || *n > 1000) fail(w, "expected a line count from 0 to 1000");
         as<Label>(v).setNumberOfLines(int(*n));
     }},
    {"adjustsFontSizeToFitWidth", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         as<Label>(v).setAdjustsFontSizeToFitWidth(boolean(x, w));
     }},
    {"minimumScaleFactor", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         // Read as a fraction from 0 to 1, both ends included, so 0.5 is accepted and 50 is an
         // error.
         as<Label>(v).setMinimumScaleFactor(unitNumber(x, w));
     }},
};

const Builder::Key Builder::kImageViewKeys[] = {
    {"image", [](Builder& b, View& v, const PlistValue& x, const std::string& w) { as<ImageView>(v).setImage(b.image(x, w)); }},
    {"contentMode", [](Builder&, View& v, const PlistValue& x, const std::string& w) {
         as<ImageView>(v).setContentMode(choice(x, w, kContentModes));
     }},
};

const Builder::Key Builder::kButtonKeys[] = {
    {"buttonType", [](Builder&, View&, const PlistValue&, const std::string&) {}},  // read when made
    {"title", [](Builder&, View& v, const PlistValue& x, const std::string& w) { as<Button>(v).setTitle(text(x, w)); }},
    {"titleColor", [](Builder&, View& v, const PlistValue& x, const std::string& w) { as<Button>(v).setTitleColor(color(x, w)); }},
    {"image", [](Builder& b, View& v, const PlistValue& x, const std::string& w) { as<Button>(v).setImage(b.image(x, w)); }},
    {"action", [](Builder& b, View& v, const PlistValue& x, const std::string& w) {
         auto send = b.action(x, w);
         // The button is passed as the sender when the event fires, so the closure needs just the
         // copied action.
         as<Button>(v).addTarget(ControlEvent::TouchUpInside, [send](Control& sender) { send({sender.self()}); });
     }},
};

// Each row turns a key table into a span, which needs the array's length, so the key tables must
// be defined above this one.
const Builder::ViewClass Builder::kClasses[] = {
    {"view", [](const PlistDict&, const std::string&) { return View::make(); }, kViewKeys},
    {"label", [](const PlistDict&, const std::string&) -> View::Ptr { return Label::make(); }, kLabelKeys},
    {"imageView", [](const PlistDict&, const std::string&) -> View::Ptr { return ImageView::make(); }, kImageViewKeys},
    {"button", [](const PlistDict& d, const std::string& where) -> View::Ptr {
         // The type is an argument of Button::make, so it is read here and not by a setter, and
         // the key path is put together by hand. Without the key the button is a system one.
         auto it = d.find("buttonType");
         return Button::make(it == d.end() ? ButtonType::system : choice(it->second, where + ".buttonType", kButtonTypes));
     }, kButtonKeys},
};

const Builder::ViewClass& Builder::classOf(const PlistDict& d, const std::string& where) {
    auto it = d.find("class");
    if (it == d.end()) fail(where, "a view needs a \"class\"");
    const std::string& name = text(it->second, where + ".class");
    for (const auto& c : kClasses)
        if (c.name == name) return c;
    // The names in this message are written out by hand and have to be extended together with
    // kClasses.
    fail(where + ".class", "unknown class \"" + name + "\" (one of view, label, imageView, button)");
}

// Keys apply in the order of the class's table (the frame before the
// subviews), whatever order the file gives them in.
View::Ptr Builder::build(const PlistValue& description, const std::string& where) {
    const PlistDict* d = description.dict();
    if (!d) fail(where, "expected a dictionary describing a view");
    const ViewClass& cls = classOf(*d, where);
    // The setters are found by looking up table names in the dictionary, so a misspelt key would
    // go unnoticed without this pass. It runs before the view is made, so an unknown key is
    // reported ahead of a bad value for a setter.
    for (const auto& [key, value] : *d) {
        const auto known = [&, &key = key](std::span<const Key> keys) {  // clang 14 captures no structured binding
            return std::any_of(keys.begin(), keys.end(), [&](const Key& k) { return k.name == key; });
        };
        // Comparing data pointers tells whether the class is the plain view, whose table is
        // kViewKeys itself. For a label, "text" fails the first test but passes the second, while
        // "title" fails both and is refused.
        if (!known(kViewKeys) && (cls.keys.data() == kViewKeys || !known(cls.keys)))
            fail(where + "." + key, "not a key of a " + std::string(cls.name));
    }
    View::Ptr view = cls.make(*d, where);
    const auto apply = [&](std::span<const Key> keys) {
        for (const Key& k : keys)
            if (auto it = d->find(std::string(k.name)); it != d->end()) k.set(*this, *view, it->second, where + "." + it->first);
    };
    apply(kViewKeys);
    // Without this test a plain view would run its setters twice, and its outlet would then be
    // reported as named twice.
    if (cls.keys.data() != kViewKeys) apply(cls.keys);
    return view;
}

// source opens each message built here: a file path, or a fixed phrase when the description came
// as text.
std::optional<LoadedInterface> build(std::string_view description, std::string_view bundleFolder,
                                     const runtime::ObjectPtr& owner, const std::string& source, std::string* error) {
    try {
        const auto root = foundation::parsePlistDict(description);
        if (!root) fail(source, "not a readable property list with a dictionary at its root");
        for (const auto& [key, value] : *root)
            if (key != "view") fail(source + ": " + key, "not a key of an interface description (only \"view\")");
        auto it = root->find("view");
        if (it == root->end()) fail(source, "no \"view\" to build");
        Builder builder(bundleFolder, owner);
        LoadedInterface loaded;
        loaded.view = builder.build(it->second, source + ": view");
        // The map is filled while the tree is being built, so it is moved out after build returns.
        // A fault throws before this point, and the partly built tree is dropped instead of being
        // returned.
        loaded.outlets = std::move(builder.outlets);
        return loaded;
    } catch (const DescriptionError& e) {
        // Faults raised through fail end here; an exception of another type passes on to the
        // caller. On success error is left as it was.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<LoadedInterface> buildInterface(std::string_view description, std::string_view bundleFolder,
                                              const runtime::ObjectPtr& owner, std::string* error) {
    // With no file to name, a message reads like "interface description: view.frame: expected 4
    // numbers".
    return build(description, bundleFolder, owner, "interface description", error);
}

std::optional<LoadedInterface> loadInterfaceDescription(std::string_view name, std::string_view bundleFolder,
                                                        const runtime::ObjectPtr& owner, std::string* error) {
    // "Home" in the folder "Pages" gives "Pages/Home.interface.plist", so the name is passed
    // without its extension. The same path later opens the messages from build.
    const std::string path = inFolder(bundleFolder, std::string(name) + std::string(kExtension));
    const auto report = [&](const std::string& message) -> std::optional<LoadedInterface> {
        if (error) *error = message;
        return std::nullopt;
    };
    // The name is tested before the path is used for reading, so a name with a slash does not
    // reach the file system.
    if (!isPlainFileName(name)) return report("interface \"" + std::string(name) + "\" is not a file name in the bundle folder");
    const auto content = foundation::readDeviceFile(path);
    if (!content) return report(path + ": missing or unreadable");
    return build(*content, bundleFolder, owner, path, error);
}

}  // namespace ui
