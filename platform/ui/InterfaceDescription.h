// Interface descriptions: a view tree with its outlets and actions described
// in a property list ("NAME.interface.plist" in a bundle folder), so a
// page's fixed layout lives beside its pictures instead of in code.
//
// The root dictionary holds "view": one view description. A view
// description is a dictionary:
//   "class"        "view", "label", "imageView" or "button" (required)
//   "frame"        [x, y, width, height] in the superview's coordinates
//   "outlet"       a name: the view is handed to the owner under it
//   "autoresizing" a list of "flexibleLeftMargin", "flexibleWidth",
//                  "flexibleRightMargin", "flexibleTopMargin",
//                  "flexibleHeight", "flexibleBottomMargin"
//   "backgroundColor", "tintColor"  a colour: [r, g, b] or [r, g, b, a] on 0..255
//   "alpha", "hidden", "clipsToBounds", "userInteractionEnabled", "tag"
//   "subviews"     a list of view descriptions, back to front
//   "tapAction"    an operation of the owner sent on a tap on the view
//                  (arguments: the view, then the tap's x and y in the view)
// Labels: "text", "fontName", "fontSize", "textColor", "textAlignment"
// ("left", "center", "right"), "numberOfLines", "adjustsFontSizeToFitWidth",
// "minimumScaleFactor". Image views: "image" (a file name in the bundle
// folder, PNG or JPEG), "contentMode" ("scaleToFill", "aspectFit",
// "aspectFill", "center"). Buttons: "buttonType" ("system", "custom"),
// "title", "titleColor", "image", "action" (an operation of the owner sent
// on touch up inside, with the button as the argument).
// Numbers may be integers or reals. A key the class does not know is an error.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/ui/View.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct LoadedInterface {
    View::Ptr view;                             // the root of the tree
    std::map<std::string, View::Ptr> outlets;   // the named views
};

// Reads "NAME.interface.plist" from the bundle folder (a device path) and
// builds its views. Actions are sent to `owner` through the runtime (held
// weakly: once the owner is gone they do nothing); every action must be an
// operation the owner answers. Nothing, and a message naming the file and
// the place of the fault in `error` (when given), for a missing or
// unreadable file, a malformed description, an unknown class or key, a
// value of the wrong type, a repeated outlet or an action the owner lacks.
// A picture that cannot be read leaves its image view empty.
std::optional<LoadedInterface> loadInterfaceDescription(std::string_view name, std::string_view bundleFolder,
                                                        const runtime::ObjectPtr& owner,
                                                        std::string* error = nullptr);

// The same from the description's text (a property list, XML or binary).
std::optional<LoadedInterface> buildInterface(std::string_view description, std::string_view bundleFolder,
                                              const runtime::ObjectPtr& owner, std::string* error = nullptr);

}  // namespace ui
