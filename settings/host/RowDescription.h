// The row description of the settings host: one row of a list page, with its
// kind, its title, the page it belongs to, its read and write operations, what
// it opens or does, its choices and its properties keyed by text.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace settings::host {

// The row kinds, numbered as the settings host numbers them.
enum class PSCellType : int {
    Group = 0,
    Link = 1,
    ListItem = 2,
    Slider = 5,
    Switch = 6,
    StaticText = 7,
    Segment = 9,
    Button = 13,
    Spinner = 15,
};

// A colour object, for the properties that hold one (a row's title colour).
class ColorValue : public runtime::Object {
public:
    explicit ColorValue(ui::Color color) : color_(color) {}
    static std::shared_ptr<ColorValue> make(ui::Color color) { return std::make_shared<ColorValue>(color); }
    const char* className() const override { return "UIColor"; }
    const ui::Color& color() const { return color_; }

private:
    ui::Color color_;
};

class PSSpecifier : public runtime::Object {
public:
    using Ptr = std::shared_ptr<PSSpecifier>;
    // The target's read operation: the value to show, or nil for none.
    using Getter = std::function<runtime::Value(PSSpecifier& row)>;
    // The target's write operation: the new value and the row.
    using Setter = std::function<void(const runtime::Value& value, PSSpecifier& row)>;
    // A button row's action (an operation of the target without arguments).
    using Action = std::function<void()>;

    // `detail` names the page class a link or choice-list row opens ("" for none);
    // `edit` names an editing page class, kept for completeness.
    static Ptr preferenceSpecifierNamed(std::string title, const runtime::ObjectPtr& target, Setter set, Getter get,
                                        std::string detail, PSCellType cell, std::string edit = "");
    static Ptr groupSpecifierNamed(std::string title);
    const char* className() const override { return "PSSpecifier"; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    PSCellType cellType() const { return cellType_; }
    // The page that owns the row; null once it has gone.
    runtime::ObjectPtr target() const { return target_.lock(); }
    void setTarget(const runtime::ObjectPtr& target) { target_ = target; }
    const std::string& detailControllerClass() const { return detail_; }
    const std::string& editPaneClass() const { return edit_; }

    bool hasGetter() const { return static_cast<bool>(getter_); }
    bool hasSetter() const { return static_cast<bool>(setter_); }
    // Nil without a read operation.
    runtime::Value performGetter();
    // Does nothing without a write operation.
    void performSetter(const runtime::Value& value);

    bool hasButtonAction() const { return static_cast<bool>(action_); }
    void setButtonAction(Action action) { action_ = std::move(action); }
    void performButtonAction();

    // Choices of choice-list and segmented rows: values with their titles,
    // and short titles by value text for what the row itself shows.
    void setValues(std::vector<runtime::Value> values, std::vector<std::string> titles);
    const std::vector<runtime::Value>& values() const { return values_; }
    const std::vector<std::string>& titles() const { return titles_; }
    void setShortTitleDictionary(std::map<std::string, std::string> shortTitles) { shortTitles_ = std::move(shortTitles); }
    const std::map<std::string, std::string>& shortTitleDictionary() const { return shortTitles_; }
    // The short title of a value (its title when it has no short one); "" when it is no choice.
    std::string shortTitleForValue(const runtime::Value& value) const;

    // Properties by key; a missing key gives nil.
    runtime::Value propertyForKey(const std::string& key) const;
    bool hasProperty(const std::string& key) const { return properties_.count(key) != 0; }
    void setProperty(runtime::Value value, const std::string& key);
    void removePropertyForKey(const std::string& key) { properties_.erase(key); }
    const std::map<std::string, runtime::Value>& properties() const { return properties_; }

private:
    std::string name_;
    PSCellType cellType_ = PSCellType::Group;
    std::weak_ptr<runtime::Object> target_;
    Getter getter_;
    Setter setter_;
    Action action_;
    std::string detail_, edit_;
    std::vector<runtime::Value> values_;
    std::vector<std::string> titles_;
    std::map<std::string, std::string> shortTitles_;
    std::map<std::string, runtime::Value> properties_;
};

// Text form of a scalar value as a choice key ("3" for the text "3" and the integer 3).
std::string valueText(const runtime::Value& value);

// Property readers, lenient as the rows read them: numbers give their value,
// texts their leading number (booleans: a leading digit 1 to 9, y or t).
std::optional<double> numberProperty(const PSSpecifier& row, const std::string& key);
std::optional<bool> booleanProperty(const PSSpecifier& row, const std::string& key);
// A text property, or nothing when absent or not a text.
std::optional<std::string> textProperty(const PSSpecifier& row, const std::string& key);
// Whether the row is enabled: true unless its `enabled` property reads false.
bool isEnabled(const PSSpecifier& row);

}  // namespace settings::host
