#include "settings/host/ValueBridge.h"

#include "contract/ValueConversion.h"

namespace settings::host {

runtime::Value runtimeValue(const foundation::PlistValue& value) {
    if (const auto* s = value.string()) return *s;
    if (const auto* i = value.integer()) return *i;
    if (const auto* d = value.real()) return *d;
    if (const auto* b = value.boolean()) return *b;
    if (const auto* a = value.array()) {
        runtime::Value::List list;
        // Elements without a row value are dropped and the later ones move up: a text, a
        // dictionary and a 3 become a list of two, with the 3 at index 1.
        for (const auto& element : *a)
            if (runtime::Value v = runtimeValue(element); !v.isNil()) list.push_back(std::move(v));
        return list;
    }
    return {};
}

std::optional<foundation::PlistValue> plistValue(const runtime::Value& value) {
    // One overload for each kind keeps the types apart, so true is stored as a boolean and not as
    // the integer 1.
    struct Visitor {
        std::optional<foundation::PlistValue> operator()(std::monostate) const { return std::nullopt; }
        std::optional<foundation::PlistValue> operator()(bool b) const { return foundation::PlistValue(b); }
        std::optional<foundation::PlistValue> operator()(std::int64_t i) const { return foundation::PlistValue(i); }
        std::optional<foundation::PlistValue> operator()(double d) const { return foundation::PlistValue(d); }
        std::optional<foundation::PlistValue> operator()(const std::string& s) const { return foundation::PlistValue(s); }
        std::optional<foundation::PlistValue> operator()(const runtime::ObjectPtr&) const { return std::nullopt; }
        std::optional<foundation::PlistValue> operator()(const runtime::Value::List& l) const {
            foundation::PlistArray array;
            for (const auto& element : l)
                if (auto v = plistValue(element)) array.push_back(std::move(*v));
            // An empty list, or one whose elements were all dropped, still gives an array and not
            // nothing.
            return foundation::PlistValue(std::move(array));
        }
    };
    return std::visit(Visitor{}, value.storage());
}

namespace {

template <class Convert>
auto converted(const runtime::Value& value, Convert convert) -> decltype(convert(nullptr)) {
    const auto stored = plistValue(value);
    return stored ? convert(&*stored) : std::nullopt;
}

}  // namespace

std::optional<bool> booleanOf(const runtime::Value& value) { return converted(value, contract::toBoolean); }
std::optional<double> realOf(const runtime::Value& value) { return converted(value, contract::toReal); }
std::optional<std::int64_t> integerOf(const runtime::Value& value) { return converted(value, contract::toInteger); }

}  // namespace settings::host
