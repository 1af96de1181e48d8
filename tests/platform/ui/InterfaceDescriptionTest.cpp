// Interface descriptions: the view tree built from a description file in a
// bundle folder, outlets by name, actions sent to the owner through the
// runtime, and clear errors for broken descriptions.
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ui;
using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;

namespace {

// The trailing slash matters: ErrorsOfFilesNameTheFile joins this string directly with a file
// name. SetUp creates the same folder under the temporary device root, so the two spellings of the
// path must be changed together.
constexpr const char* kBundle = "/Library/PreferenceBundles/Test.bundle/";

// What the owner's operations received.
struct Received {
    std::string op;
    runtime::Args args;
};
// At namespace scope because the handlers that registerPanel hands to the runtime belong to no
// test object. It outlives each fixture, so SetUp empties it; otherwise the size checks would
// count calls left by an earlier test in the same process.
std::vector<Received> received;

class Panel : public runtime::Object {
public:
    const char* className() const override { return "TestInterfacePanel"; }
};

// Makes the runtime class behind Panel, with two operations that share one handler body and differ
// in the captured name. SetUp calls it before each test, so the same name is registered again when
// several tests share a process. Capturing op by value copies a pointer to a string literal, which
// stays valid after the loop.
void registerPanel() {
    auto& cls = runtime::registerClass("TestInterfacePanel");
    for (const char* op : {"exitPressed:", "handleTap:"})
        cls.addInstanceMethod(op, [op](const runtime::ObjectPtr&, const runtime::Args& args) {
            received.push_back({op, args});
            return runtime::Value();
        });
}

// A welcome panel: a title, a picture that answers taps, an exit button.
const char* const kWelcome = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>view</key>
  <dict>
    <key>class</key><string>view</string>
    <key>frame</key><array><integer>0</integer><integer>0</integer><integer>320</integer><integer>568</integer></array>
    <key>autoresizing</key><array><string>flexibleWidth</string><string>flexibleHeight</string></array>
    <key>subviews</key>
    <array>
      <dict>
        <key>class</key><string>label</string>
        <key>outlet</key><string>titleView</string>
        <key>frame</key><array><integer>20</integer><integer>40</integer><integer>280</integer><real>30.5</real></array>
        <key>text</key><string>Welcome</string>
        <key>fontName</key><string>HelveticaNeue-Bold</string>
        <key>fontSize</key><integer>24</integer>
        <key>textColor</key><array><integer>255</integer><integer>255</integer><integer>255</integer></array>
        <key>textAlignment</key><string>center</string>
        <key>numberOfLines</key><integer>0</integer>
        <key>autoresizing</key><array><string>flexibleWidth</string><string>flexibleBottomMargin</string></array>
      </dict>
      <dict>
        <key>class</key><string>imageView</string>
        <key>outlet</key><string>orreryImageView</string>
        <key>frame</key><array><integer>85</integer><integer>120</integer><integer>150</integer><integer>150</integer></array>
        <key>image</key><string>Icon-WB.png</string>
        <key>contentMode</key><string>aspectFit</string>
        <key>tapAction</key><string>handleTap:</string>
      </dict>
      <dict>
        <key>class</key><string>button</string>
        <key>outlet</key><string>exitBtn</string>
        <key>buttonType</key><string>custom</string>
        <key>frame</key><array><integer>110</integer><integer>480</integer><integer>100</integer><integer>40</integer></array>
        <key>title</key><string>Exit</string>
        <key>titleColor</key><array><integer>255</integer><integer>80</integer><integer>70</integer><integer>255</integer></array>
        <key>backgroundColor</key><array><integer>255</integer><integer>255</integer><integer>255</integer><integer>128</integer></array>
        <key>action</key><string>exitPressed:</string>
        <key>tag</key><integer>7</integer>
      </dict>
    </array>
  </dict>
</dict>
</plist>
)";

class ui_InterfaceDescription : public ::testing::Test {
protected:
    // The folder has to exist before the picture and the description are written, since opening a
    // file does not create its parent. With the device root set, the device path in kBundle leads
    // to folder_. The process id in the directory name keeps test programs running at the same
    // time from sharing files.
    void SetUp() override {
        registerPanel();
        received.clear();
        root_ = std::filesystem::temp_directory_path() / ("orrery-interface-" + std::to_string(::getpid()));
        folder_ = root_ / "Library/PreferenceBundles/Test.bundle";
        std::filesystem::create_directories(folder_);
        foundation::setDeviceRoot(root_);
        Image::draw({10, 10}, 1, [](cairo_t*) {})->writePng(folder_ / "Icon-WB.png");
        write("Welcome", kWelcome);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / (name + ".interface.plist")) << text;
    }
    // A description with one view of the given keys as the root.
    static std::string describe(PlistDict view) {
        return *foundation::toXmlPlist(PlistValue(PlistDict{{"view", PlistValue(std::move(view))}}));
    }
    std::string errorOf(const std::string& description, const runtime::ObjectPtr& owner) {
        std::string error;
        EXPECT_FALSE(buildInterface(description, kBundle, owner, &error));
        return error;
    }

    // The fixture's own strong reference to the Panel. ActionsReachTheOwnerThroughTheRuntime
    // resets it to end the Panel's life, which works as long as nothing else keeps a strong
    // reference.
    std::shared_ptr<Panel> owner = std::make_shared<Panel>();
    std::filesystem::path root_, folder_;
};

// Views nested `depth` deep, written out by hand (the writer refuses such depth).
std::string nested(int depth) {
    // Each level leaves a dictionary and an array open, so the next level becomes the array's
    // element; the closing tags collect in matching number. nested(1) is one view with an empty
    // subviews array, and nested(200) puts 401 containers inside each other: two per level and the
    // outermost dictionary.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<dict><key>class</key><string>view</string><key>subviews</key><array>";
        close += "</array></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>view</key>" + open + close +
           "</dict></plist>";
}

PlistArray numbers(std::initializer_list<int> values) {
    PlistArray out;
    for (int v : values) out.emplace_back(v);
    return out;
}

}  // namespace

TEST_F(ui_InterfaceDescription, BuildsTheViewTreeWithItsPropertiesAndOutlets) {
    std::string error;
    auto loaded = loadInterfaceDescription("Welcome", kBundle, owner, &error);
    ASSERT_TRUE(loaded) << error;
    const View& root = *loaded->view;
    EXPECT_EQ(root.frame(), (Rect{0, 0, 320, 568}));
    EXPECT_EQ(root.autoresizingMask(), Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    ASSERT_EQ(root.subviews().size(), 3u);
    EXPECT_EQ(loaded->outlets.size(), 3u);

    // The cast checks the class as well as the outlet's name: a view of another class gives null,
    // and the assertion stops the test before the pointer is used. Comparing it with the first
    // subview shows that an outlet is the very object in the tree, not a copy.
    auto* title = dynamic_cast<Label*>(loaded->outlets.at("titleView").get());
    ASSERT_TRUE(title);
    EXPECT_EQ(title, root.subviews()[0].get());
    EXPECT_EQ(title->frame(), (Rect{20, 40, 280, 30.5}));
    EXPECT_EQ(title->text(), "Welcome");
    EXPECT_EQ(title->fontName(), "HelveticaNeue-Bold");
    EXPECT_EQ(title->fontSize(), 24);
    EXPECT_EQ(title->textColor(), Color::white());
    EXPECT_EQ(title->textAlignment(), TextAlignment::center);
    EXPECT_EQ(title->numberOfLines(), 0);
    EXPECT_EQ(title->autoresizingMask(), Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);

    auto* picture = dynamic_cast<ImageView*>(loaded->outlets.at("orreryImageView").get());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image()->pixelWidth(), 10);
    EXPECT_EQ(picture->contentMode(), ContentMode::aspectFit);
    EXPECT_TRUE(picture->isUserInteractionEnabled());  // it answers taps

    auto* exit = dynamic_cast<Button*>(loaded->outlets.at("exitBtn").get());
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->buttonType(), ButtonType::custom);
    EXPECT_EQ(exit->currentTitle(), "Exit");
    // Components run from 0 to 255 in the description and from 0 to 1 in Color: 80 becomes 80/255.
    // The fourth number is alpha, so the background's 128 gives 128/255, about half transparent.
    EXPECT_EQ(exit->currentTitleColor(), (Color{1, 80.0 / 255, 70.0 / 255, 1}));
    EXPECT_EQ(exit->backgroundColor(), (Color{1, 1, 1, 128.0 / 255}));
    EXPECT_EQ(exit->tag(), 7);
}

TEST_F(ui_InterfaceDescription, ActionsReachTheOwnerThroughTheRuntime) {
    auto loaded = loadInterfaceDescription("Welcome", kBundle, owner);
    ASSERT_TRUE(loaded);
    auto window = Window::make({0, 0, 320, 568});
    window->addSubview(loaded->view);

    // A real tap on the button, then one on the picture.
    window->sendTouch(TouchPhase::Began, {160, 500}, 1.0);
    // Both touches fall at 160, 500, inside the button's frame of 110 to 210 across and 480 to 520
    // down, so the press ends as a touch up inside.
    window->sendTouch(TouchPhase::Ended, {160, 500}, 1.05);
    // This point lies in the picture's frame, which starts at 85, 120. Measured from there it is
    // 100 - 85 = 15 and 130 - 120 = 10, the two numbers checked further down.
    window->sendTouch(TouchPhase::Began, {100, 130}, 2.0);
    window->sendTouch(TouchPhase::Ended, {100, 130}, 2.05);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].op, "exitPressed:");
    // A button's action gets one argument, the sender; a tap action gets three: the view and the
    // point's x and y. The sizes are asserted first because indexing follows.
    ASSERT_EQ(received[0].args.size(), 1u);
    EXPECT_EQ(received[0].args[0].object(), loaded->outlets.at("exitBtn"));
    EXPECT_EQ(received[1].op, "handleTap:");
    ASSERT_EQ(received[1].args.size(), 3u);
    EXPECT_EQ(received[1].args[0].object(), loaded->outlets.at("orreryImageView"));
    EXPECT_DOUBLE_EQ(received[1].args[1].asDouble(), 15);  // in the picture's own coordinates
    EXPECT_DOUBLE_EQ(received[1].args[2].asDouble(), 10);

    // Once the owner is gone the actions do nothing.
    owner.reset();
    // The event goes straight to the button, so a count still at 2 cannot come from a touch that
    // missed. If the loaded views kept the owner alive, the handler would run and add a third
    // entry.
    static_cast<Button&>(*loaded->outlets.at("exitBtn")).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(received.size(), 2u);
}

// A picture that cannot be found is not an error, unlike a bad key or value: the view is built
// without an image. SetUp writes just Icon-WB.png, so Credits-WB.jpg is absent from the bundle
// folder.
TEST_F(ui_InterfaceDescription, AMissingPictureLeavesTheImageViewEmpty) {
    std::string error;
    auto loaded = buildInterface(describe({{"class", "imageView"}, {"image", "Credits-WB.jpg"}}), kBundle, owner, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_FALSE(static_cast<ImageView&>(*loaded->view).image());
}

TEST_F(ui_InterfaceDescription, BrokenDescriptionsGiveAClearErrorAndNoViews) {
    const PlistDict label{{"class", "label"}, {"text", "Hi"}};
    // Copies the valid label before setting one key, so each case is wrong in just that key and
    // cases do not affect each other.
    const auto with = [&](const std::string& key, PlistValue value) {
        PlistDict d = label;
        d[key] = std::move(value);
        return describe(d);
    };
    const auto twice = [&] {
        PlistDict child{{"class", "view"}, {"outlet", "same"}};
        return describe({{"class", "view"}, {"subviews", PlistArray{PlistValue(child), PlistValue(child)}}});
    };
    // Pairs a description with a part of the message it must give. Array positions in a path count
    // from 0: in the frame 1, 2, "3", 4 the string is reported at view.frame[2]. An entry may
    // leave the path out, since the loop looks for the text anywhere in the error.
    const std::pair<std::string, std::string> cases[] = {
        {"not a property list", "not a readable property list"},
        {*foundation::toXmlPlist(PlistValue(PlistArray{})), "not a readable property list"},
        {*foundation::toXmlPlist(PlistValue(PlistDict{})), "no \"view\" to build"},
        {*foundation::toXmlPlist(PlistValue(PlistDict{{"view", PlistValue(label)}, {"views", 1}})), "views: not a key"},
        {describe({{"text", "Hi"}}), "view: a view needs a \"class\""},
        {describe({{"class", "slider"}}), "view.class: unknown class \"slider\""},
        {describe({{"class", 3}}), "view.class: expected a string"},
        {with("title", "Hi"), "view.title: not a key of a label"},
        {describe({{"class", "view"}, {"text", "Hi"}}), "view.text: not a key of a view"},
        {with("frame", numbers({1, 2, 3})), "view.frame: expected 4 numbers"},
        {with("frame", PlistArray{1, 2, "3", 4}), "view.frame[2]: expected a number"},
        {with("frame", numbers({0, 0, -5, 10})), "view.frame: width and height must not be negative"},
        {with("textColor", numbers({0, 300, 0})), "view.textColor: colour components go from 0 to 255"},
        {with("textColor", numbers({0, 0})), "view.textColor: expected 3 to 4 numbers"},
        {with("autoresizing", PlistArray{"flexibleWidth", "wobbly"}), "view.autoresizing[1]: unknown value \"wobbly\""},
        {with("textAlignment", "justified"), "unknown value \"justified\" (one of left, center, right)"},
        {with("fontSize", "big"), "view.fontSize: expected a number"},
        {with("fontSize", 0), "view.fontSize: a font size must be positive"},
        {with("numberOfLines", -1), "view.numberOfLines: expected a line count"},
        {with("tag", 1.5), "view.tag: expected an integer"},
        {with("hidden", "yes"), "view.hidden: expected true or false"},
        {with("alpha", 1.5), "view.alpha: expected a number from 0 to 1"},
        {with("minimumScaleFactor", -0.5), "view.minimumScaleFactor: expected a number from 0 to 1"},
        {with("outlet", ""), "view.outlet: an outlet needs a name"},
        {with("tapAction", "launchMissiles:"), "action \"launchMissiles:\" is not an operation of TestInterfacePanel"},
        {with("subviews", "none"), "view.subviews: expected an array"},
        {describe({{"class", "view"}, {"subviews", PlistArray{PlistValue(PlistDict{{"class", "view"}}), 5}}}),
         "view.subviews[1]: expected a dictionary"},
        {twice(), "view.subviews[1].outlet: outlet \"same\" is named twice"},
        {describe({{"class", "imageView"}, {"image", "../../../etc/passwd"}}), "is not a file name in the bundle folder"},
        {describe({{"class", "button"}, {"buttonType", "round"}}), "view.buttonType: unknown value \"round\""},
        {nested(200), "not a readable property list"},  // too deep to read at all
    };
    for (const auto& [description, message] : cases) {
        const std::string error = errorOf(description, owner);
        EXPECT_NE(error.find(message), std::string::npos) << "error: " << error << "\nexpected: " << message;
        // With a start of 0, rfind can match at the beginning alone, so this is a starts-with
        // test. Text passed to buildInterface has no file name, and the error opens with this
        // fixed prefix instead of a path.
        EXPECT_EQ(error.rfind("interface description: ", 0), 0u) << error;
    }
    // exitPressed: is a registered operation, so the null owner is the cause of this failure. It
    // stands outside the table because the loop passes the fixture's owner.
    EXPECT_NE(errorOf(describe({{"class", "button"}, {"action", "exitPressed:"}}), nullptr).find("has no owner"),
              std::string::npos);
}

TEST_F(ui_InterfaceDescription, ErrorsOfFilesNameTheFile) {
    std::string error;
    EXPECT_FALSE(loadInterfaceDescription("Missing", kBundle, owner, &error));
    EXPECT_EQ(error, std::string(kBundle) + "Missing.interface.plist: missing or unreadable");
    EXPECT_FALSE(loadInterfaceDescription("../Welcome", kBundle, owner, &error));
    EXPECT_NE(error.find("not a file name"), std::string::npos);
    write("Broken", describe({{"class", "label"}, {"fontSize", "big"}}));
    EXPECT_FALSE(loadInterfaceDescription("Broken", kBundle, owner, &error));
    EXPECT_EQ(error, std::string(kBundle) + "Broken.interface.plist: view.fontSize: expected a number");
    // Cut short: not a property list any more.
    write("Cut", std::string(kWelcome).substr(0, 400));
    // The first 400 characters stop long before the closing tags. Until this call error holds the
    // message about Broken, so the match below also shows that a failing load replaces it.
    EXPECT_FALSE(loadInterfaceDescription("Cut", kBundle, owner, &error));
    EXPECT_NE(error.find("not a readable property list"), std::string::npos);
}
