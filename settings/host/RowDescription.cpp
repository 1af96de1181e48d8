/*
 * Builds row descriptions and carries out their operations, and reads their loosely typed
 * properties. A row calls its stored functions with itself as argument, so one read or write
 * function can serve many rows. valueText() gives values a common text form, by which choices are
 * matched to their titles whatever type they were stored as.
 */
#include "settings/host/RowDescription.h"

#include "settings/host/ValueBridge.h"

#include <cmath>
#include <cstdio>

namespace settings::host {

PSSpecifier::Ptr PSSpecifier::preferenceSpecifierNamed(std::string title, const runtime::ObjectPtr& target, Setter set,
                                                       Getter get, std::string detail, PSCellType cell,
                                                       std::string edit) {
    auto row = std::make_shared<PSSpecifier>();
    row->name_ = std::move(title);
    // Held weakly, so a row does not keep its page alive.
    row->target_ = target;
    row->setter_ = std::move(set);
    row->getter_ = std::move(get);
    row->detail_ = std::move(detail);
    row->cellType_ = cell;
    row->edit_ = std::move(edit);
    return row;
}

PSSpecifier::Ptr PSSpecifier::groupSpecifierNamed(std::string title) {
    // A group row has neither target nor operations; its kind is what makes the list page start a
    // section.
    return preferenceSpecifierNamed(std::move(title), nullptr, {}, {}, "", PSCellType::Group);
}

runtime::Value PSSpecifier::performGetter() { return getter_ ? getter_(*this) : runtime::Value(); }

void PSSpecifier::performSetter(const runtime::Value& value) {
    if (setter_) setter_(value, *this);
}

void PSSpecifier::performButtonAction() {
    if (action_) action_();
}

void PSSpecifier::setValues(std::vector<runtime::Value> values, std::vector<std::string> titles) {
    values_ = std::move(values);
    titles_ = std::move(titles);
}

std::string PSSpecifier::shortTitleForValue(const runtime::Value& value) const {
    // A short title wins over the full one, and the first matching choice wins among duplicates.
    // Values without a title are never reached, as the loop stops at the shorter list.
    const std::string text = valueText(value);
    if (auto it = shortTitles_.find(text); it != shortTitles_.end()) return it->second;
    for (std::size_t i = 0; i < values_.size() && i < titles_.size(); ++i)
        if (valueText(values_[i]) == text) return titles_[i];
    return "";
}

runtime::Value PSSpecifier::propertyForKey(const std::string& key) const {
    auto it = properties_.find(key);
    return it == properties_.end() ? runtime::Value() : it->second;
}

void PSSpecifier::setProperty(runtime::Value value, const std::string& key) {
    // Storing nil removes the key, so hasProperty() stays false for it.
    if (value.isNil())
        properties_.erase(key);
    else
        properties_.insert_or_assign(key, std::move(value));
}

std::string valueText(const runtime::Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "1" : "0"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            // Whole doubles print like integers: 3.0 gives "3", the same text as the integer 3,
            // while 0.5 goes on to the general form. The finite and size checks keep the
            // conversion to 64 bits in range.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(std::int64_t(d));
            char text[32];
            // Seventeen significant digits keep distinct doubles distinct in text.
            std::snprintf(text, sizeof text, "%.17g", d);
            return text;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const runtime::ObjectPtr&) const { return ""; }
        std::string operator()(const runtime::Value::List&) const { return ""; }
    };
    return std::visit(Visitor{}, value.storage());
}

std::optional<double> numberProperty(const PSSpecifier& row, const std::string& key) {
    return realOf(row.propertyForKey(key));
}

std::optional<bool> booleanProperty(const PSSpecifier& row, const std::string& key) {
    return booleanOf(row.propertyForKey(key));
}

std::optional<std::string> textProperty(const PSSpecifier& row, const std::string& key) {
    const runtime::Value value = row.propertyForKey(key);
    // A number is not converted here: a `key` of 5 counts as absent.
    if (const std::string* text = value.string()) return *text;
    return std::nullopt;
}

bool isEnabled(const PSSpecifier& row) { return booleanProperty(row, "enabled").value_or(true); }

}  // namespace settings::host
