/*
 * Keeps a stepper, its number label and one stored number in step. The first layout with a real
 * height fixes the geometry; every layout of a row that has `cellClass` then applies the row's
 * colours and limits, loads the value and redraws the label. The limits must come before the
 * value, since loading clamps against the range the stepper holds at that moment. A press runs the
 * other way: the stepper's value goes to the row's setter or, without one, to the preferences
 * file, and the label follows the stepper.
 */
#include "settings/pages/StepperCell.h"

#include "contract/ColorText.h"
#include "contract/ValueConversion.h"
#include "settings/host/PreferencesFile.h"
#include "settings/host/ValueBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace settings::pages {

namespace {

constexpr double kMinimumScaleFactor = 0.8333333;

// `colour` wins over `color`, and an empty `colour` counts as missing. With neither property,
// readColorText() gets no text and its result decides the colour.
ui::Color colorOf(const host::PSSpecifier& row) {
    auto text = host::textProperty(row, "colour");
    if (!text || text->empty()) text = host::textProperty(row, "color");
    const contract::Color c =
        contract::readColorText(text ? std::optional<std::string_view>(*text) : std::nullopt);
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

// Truncates toward zero: 2.9 reads "2" and -2.9 reads "-2". The cast is undefined for NaN and
// beyond the 64-bit range, so stored numbers go through steppable() first.
std::string shownText(double value) { return std::to_string(static_cast<std::int64_t>(std::trunc(value))); }

}  // namespace

PSStepperCell::PSStepperCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                             host::PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)),
      stepper_(ui::Stepper::make()),
      label_(ui::Label::make()) {
    label_->setNumberOfLines(1);
    label_->setBaselineAdjustment(ui::BaselineAdjustment::alignBaselines);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumScaleFactor(kMinimumScaleFactor);
    label_->setClipsToBounds(true);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setTextColor(ui::Color::black());
    label_->setTextAlignment(ui::TextAlignment::right);
    stepper_->addTarget(ui::ControlEvent::ValueChanged, [this](ui::Control&) { stepperPressed(); });
    for (const ui::View::Ptr& part : {ui::View::Ptr(label_), ui::View::Ptr(stepper_)}) {
        part->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
        contentView().addSubview(part);
    }
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    place(bounds().size);
}

// The row's geometry when the cell first has one; afterwards the flexible
// left margins keep both parts at their distance from the right edge.
void PSStepperCell::place(ui::Size row) {
    // A row without height leaves `placed_` unset, so a call from the constructor that comes too
    // early is made good by a later layout.
    if (placed_ || row.height <= 0) return;
    placed_ = true;
    // For a 320 by 44 row B is 28: the stepper spans 220 to 304, 16 short of the right edge, and
    // the label spans 141 to 213, leaving a gap of 7.
    const double W = row.width, H = row.height, B = H - 16;
    stepper_->setFrame({W - 3 * B - 16, 8, 3 * B, B});
    label_->setFrame({W - 6 * B - 11, 0, 2 * (H - 8), H});
}

void PSStepperCell::layoutSubviews() {
    PSTableCell::layoutSubviews();
    place(contentView().bounds().size);
    if (!specifier()->hasProperty("cellClass")) return;
    configure();
    loadValue();
    showValue();
}

// A property the row lacks leaves the stepper's current setting untouched.
void PSStepperCell::configure() {
    const host::PSSpecifier& row = *specifier();
    const ui::Color colour = colorOf(row);
    stepper_->setTintColor(colour);
    label_->setTextColor(colour);
    if (auto v = host::booleanProperty(row, "continuous")) stepper_->setContinuous(*v);
    if (auto v = host::booleanProperty(row, "autorepeat")) stepper_->setAutorepeat(*v);
    if (auto v = host::booleanProperty(row, "wraps")) stepper_->setWraps(*v);
    if (auto v = host::numberProperty(row, "minimumValue")) stepper_->setMinimumValue(*v);
    if (auto v = host::numberProperty(row, "maximumValue")) stepper_->setMaximumValue(*v);
    if (auto v = host::numberProperty(row, "stepValue")) stepper_->setStepValue(*v);
}

void PSStepperCell::loadValue() {
    host::PSSpecifier& row = *specifier();
    const runtime::Value fallback = row.propertyForKey("default");
    const double shownWithout = steppable(host::realOf(fallback)).value_or(stepper_->minimumValue());
    // A row with a getter never reaches the file code below, so nothing is seeded for it.
    if (row.hasGetter()) {
        stepper_->setValue(steppable(host::realOf(row.performGetter())).value_or(shownWithout));
        return;
    }
    const auto domain = host::textProperty(row, "defaults");
    const auto key = host::textProperty(row, "key");
    if (!domain || !key) return;
    // Needed beside the read result, which alone would not tell a missing file, which may be
    // seeded, from an unreadable one.
    const bool exists = host::preferencesFileExists(*domain);
    auto preferences = host::readPreferences(*domain);
    // A file that exists but cannot be read is left alone rather than replaced.
    if (exists && !preferences) {
        stepper_->setValue(shownWithout);
        return;
    }
    if (preferences) {
        auto it = preferences->find(*key);
        // An entry that is NaN or no number is treated as absent here, yet try_emplace below
        // leaves it in the file; only the stepper takes the default.
        if (auto stored = steppable(it == preferences->end() ? std::nullopt : contract::toReal(&it->second))) {
            stepper_->setValue(*stored);
            return;
        }
    }
    // Nothing stored: store the default, or the minimum's integer part.
    const auto defaultValue = host::plistValue(fallback);
    // The seed is written unclamped: with a default of 20 and a maximum of 10, the file gets 20
    // and the stepper 10.
    const foundation::PlistValue seeded =
        defaultValue ? *defaultValue : foundation::PlistValue(static_cast<std::int64_t>(stepper_->minimumValue()));
    // Seeded only while still missing: a value stored meanwhile is kept.
    host::modifyPreferences(*domain, [&](foundation::PlistDict& stored) { return stored.try_emplace(*key, seeded).second; });
    stepper_->setValue(steppable(contract::toReal(&seeded)).value_or(stepper_->minimumValue()));
}

void PSStepperCell::showValue() { label_->setText(shownText(stepper_->value())); }

// What the row holds without writing anything: its read operation's value or
// its stored one, else its default.
std::optional<double> PSStepperCell::heldValue() const {
    const host::PSSpecifier& row = *specifier();
    std::optional<double> held;
    if (row.hasGetter()) {
        held = host::realOf(specifier()->performGetter());
    } else if (auto domain = host::textProperty(row, "defaults"), key = host::textProperty(row, "key"); domain && key) {
        const auto preferences = host::readPreferences(*domain);
        // The empty iterator is only a placeholder; the test of `preferences` below keeps it from
        // being compared or read.
        const auto it = preferences ? preferences->find(*key) : foundation::PlistDict::const_iterator{};
        if (preferences && it != preferences->end()) held = contract::toReal(&it->second);
    }
    held = steppable(held);
    // Unlike loadValue(), this does not fall back to the minimum: without a usable default the
    // result is empty.
    return held ? held : steppable(host::realOf(row.propertyForKey("default")));
}

// A stored number as the stepper holds it: NaN counts as missing, anything
// else is clamped to the stepper's range before it is ever made an integer.
std::optional<double> PSStepperCell::steppable(std::optional<double> value) const {
    if (!value || std::isnan(*value)) return std::nullopt;
    // With a maximum of 10, a stored 15 becomes 10, and infinity does too. std::clamp requires
    // that the minimum not exceed the maximum.
    return std::clamp(*value, stepper_->minimumValue(), stepper_->maximumValue());
}

std::string PSStepperCell::displayedValue() const {
    // An empty label means showValue() has not run yet, so the value is looked up without seeding
    // the file.
    if (!label_->text().empty()) return label_->text();
    const auto held = heldValue();
    return held ? shownText(*held) : "";
}

void PSStepperCell::stepperPressed() {
    host::PSSpecifier& row = *specifier();
    // The setter takes precedence over the file. Either one receives the full value, so 2.5 is
    // passed on as 2.5 while the label reads "2".
    if (row.hasSetter()) {
        row.performSetter(stepper_->value());
    } else if (auto domain = host::textProperty(row, "defaults"), key = host::textProperty(row, "key"); domain && key) {
        host::updatePreferences(*domain, *key, foundation::PlistValue(stepper_->value()));
    }
    showValue();
}

}  // namespace settings::pages
