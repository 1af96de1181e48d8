#include "platform/foundation/PlistJson.h"

namespace foundation {

Json plistToJson(const PlistValue& value) {
    struct Visitor {
        Json operator()(const std::string& s) const { return s; }
        Json operator()(std::int64_t i) const { return i; }
        Json operator()(double d) const { return d; }
        Json operator()(bool b) const { return b; }
        Json operator()(const PlistArray& a) const {
            auto out = Json::array();
            for (const auto& item : a) out.push(plistToJson(item));
            return out;
        }
        Json operator()(const PlistDict& d) const {
            auto out = Json::object();
            for (const auto& [key, item] : d) out.set(key, plistToJson(item));
            return out;
        }
        Json operator()(const PlistData& d) const { return Json::object().set("dataBytes", std::int64_t(d.size())); }
        Json operator()(const PlistDate& d) const {
            return Json::object().set("dateSecondsSince2001", d.secondsSinceReference);
        }
    };
    return std::visit(Visitor{}, value.storage());
}

}  // namespace foundation
