#include "platform/foundation/PropertyList.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <plist/plist.h>

namespace foundation {

namespace {

// ---- Depth bounds checked before libplist sees the input -------------------
// libplist parses, serialises and frees recursively, so input nested too deep
// would overflow its stack. Depth counts containers: a root dictionary is 1.

constexpr std::string_view kBinaryMagic = "bplist00";

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

// The tag name "array" or "dict" at `at`, followed by a character that ends the name.
bool containerTagAt(std::string_view text, std::size_t at) {
    for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
        if (!startsWith(text, at, name)) continue;
        std::size_t end = at + name.size();
        if (end >= text.size() || !isNameChar(text[end])) return true;
    }
    return false;
}

bool selfClosing(std::string_view text, std::size_t tagStart) {
    std::size_t close = text.find('>', tagStart);
    return close != std::string_view::npos && close > 0 && text[close - 1] == '/';
}

// An upper bound of the container nesting of XML text, whether or not the
// parser honours comments and character data: opening tags count everywhere,
// closing tags only outside comments and CDATA sections.
bool xmlDepthWithinLimit(std::string_view text) {
    int depth = 0;
    bool inSkipped = false;
    std::string_view skippedEnd;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inSkipped) {
            if (startsWith(text, i, skippedEnd)) inSkipped = false;
        } else if (startsWith(text, i, "<!--")) {
            inSkipped = true, skippedEnd = "-->";
        } else if (startsWith(text, i, "<![CDATA[")) {
            inSkipped = true, skippedEnd = "]]>";
        } else if (startsWith(text, i, "</") && containerTagAt(text, i + 2)) {
            if (depth > 0) --depth;
            continue;
        }
        if (text[i] == '<' && containerTagAt(text, i + 1) && !selfClosing(text, i) && ++depth > kMaxPlistDepth)
            return false;
    }
    return true;
}

// Reads just enough of a binary property list (trailer, offset table, the
// markers and references of containers) to bound its nesting. Anything that
// does not hold together is refused here rather than handed on.
class BinaryDepthCheck {
public:
    explicit BinaryDepthCheck(std::string_view bytes) : bytes_(bytes) {}

    bool withinLimit() {
        if (!readTrailer()) return false;
        state_.assign(std::size_t(objectCount_), kUnvisited);
        return walkFrom(topObject_);
    }

private:
    static constexpr std::uint8_t kUnvisited = 0;
    static constexpr std::uint8_t kInProgress = 0xFF;  // otherwise depth + 1

    struct Frame {
        std::uint64_t object;
        std::uint64_t refsAt;
        std::uint64_t refCount;
        std::uint64_t next;
        int deepestChild;
    };

    std::string_view bytes_;
    unsigned offsetSize_ = 0, refSize_ = 0;
    std::uint64_t objectCount_ = 0, topObject_ = 0, tableAt_ = 0;
    std::vector<std::uint8_t> state_;

    bool readNumber(std::uint64_t at, unsigned size, std::uint64_t& value) const {
        if (size == 0 || size > 8 || at > bytes_.size() || bytes_.size() - at < size) return false;
        value = 0;
        for (unsigned k = 0; k < size; ++k) value = (value << 8) | static_cast<unsigned char>(bytes_[at + k]);
        return true;
    }

    bool readTrailer() {
        constexpr std::size_t kTrailer = 32;
        if (bytes_.size() < kBinaryMagic.size() + kTrailer) return false;
        std::uint64_t at = bytes_.size() - kTrailer;
        offsetSize_ = static_cast<unsigned char>(bytes_[at + 6]);
        refSize_ = static_cast<unsigned char>(bytes_[at + 7]);
        if (!readNumber(at + 8, 8, objectCount_) || !readNumber(at + 16, 8, topObject_) ||
            !readNumber(at + 24, 8, tableAt_))
            return false;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        if (objectCount_ == 0 || topObject_ >= objectCount_ || tableAt_ >= at) return false;
        return objectCount_ <= (at - tableAt_) / offsetSize_;
    }

    // For a container object, where its references start and how many there
    // are (a dictionary lists its keys, then its values); false when malformed.
    bool containerRefs(std::uint64_t object, bool& isContainer, std::uint64_t& refsAt, std::uint64_t& refCount) const {
        std::uint64_t at;
        if (!readNumber(tableAt_ + object * offsetSize_, offsetSize_, at)) return false;
        if (at < kBinaryMagic.size() || at >= tableAt_) return false;
        unsigned char marker = static_cast<unsigned char>(bytes_[at]);
        unsigned kind = marker >> 4;
        isContainer = kind == 0xA || kind == 0xC || kind == 0xD;
        if (!isContainer) return true;
        std::uint64_t count = marker & 0x0F;
        refsAt = at + 1;
        if (count == 0x0F) {
            if (refsAt >= bytes_.size()) return false;
            unsigned char countMarker = static_cast<unsigned char>(bytes_[refsAt]);
            if ((countMarker >> 4) != 0x1 || (countMarker & 0x0F) > 3) return false;
            unsigned size = 1u << (countMarker & 0x0F);
            if (!readNumber(refsAt + 1, size, count)) return false;
            refsAt += 1 + size;
        }
        refCount = kind == 0xD ? count * 2 : count;
        if (kind == 0xD && count > std::numeric_limits<std::uint64_t>::max() / 2) return false;
        if (refsAt > bytes_.size()) return false;
        return refCount <= (bytes_.size() - refsAt) / refSize_;
    }

    // Visits an object; containers are pushed, scalars finish at once.
    bool enter(std::uint64_t object, std::vector<Frame>& stack, int& depthOfScalar) {
        bool isContainer = false;
        std::uint64_t refsAt = 0, refCount = 0;
        if (!containerRefs(object, isContainer, refsAt, refCount)) return false;
        if (!isContainer) {
            state_[object] = 1;
            depthOfScalar = 0;
            return true;
        }
        if (int(stack.size()) >= kMaxPlistDepth) return false;
        state_[object] = kInProgress;
        stack.push_back({object, refsAt, refCount, 0, 0});
        depthOfScalar = -1;
        return true;
    }

    // Depth-first, remembering each finished object's depth, so shared
    // sub-trees are walked once; a reference back into the current path is a cycle.
    bool walkFrom(std::uint64_t top) {
        std::vector<Frame> stack;
        int scalar;
        if (!enter(top, stack, scalar)) return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.refCount) {
                int depth = frame.deepestChild + 1;
                if (depth > kMaxPlistDepth) return false;
                state_[frame.object] = std::uint8_t(depth + 1);
                stack.pop_back();
                if (!stack.empty()) stack.back().deepestChild = std::max(stack.back().deepestChild, depth);
                continue;
            }
            std::uint64_t child;
            if (!readNumber(frame.refsAt + frame.next * refSize_, refSize_, child) || child >= objectCount_)
                return false;
            ++frame.next;
            std::uint8_t seen = state_[child];
            if (seen == kInProgress) return false;
            if (seen != kUnvisited) {
                frame.deepestChild = std::max(frame.deepestChild, int(seen) - 1);
                continue;
            }
            if (!enter(child, stack, scalar)) return false;
        }
        return true;
    }
};

// ---- libplist nodes to values and back ------------------------------------

struct NodeFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using NodePtr = std::unique_ptr<void, NodeFree>;

struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using MallocPtr = std::unique_ptr<T, MallocFree>;

std::optional<PlistValue> fromNode(plist_t node, int depth);

std::optional<PlistValue> arrayFromNode(plist_t node, int depth) {
    PlistArray array;
    uint32_t size = plist_array_get_size(node);
    array.reserve(size);
    for (uint32_t k = 0; k < size; ++k) {
        auto item = fromNode(plist_array_get_item(node, k), depth + 1);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
    }
    return PlistValue(std::move(array));
}

std::optional<PlistValue> dictFromNode(plist_t node, int depth) {
    PlistDict dict;
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(node, &rawIter);
    if (!rawIter) return std::nullopt;
    MallocPtr<void> iter(rawIter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter.get(), &rawKey, &item);
        MallocPtr<char> key(rawKey);
        if (!item) break;
        if (!key) return std::nullopt;
        auto value = fromNode(item, depth + 1);
        if (!value) return std::nullopt;
        dict[key.get()] = std::move(*value);
    }
    return std::optional<PlistValue>(std::in_place, std::move(dict));
}

std::optional<PlistValue> scalarFromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PlistValue(b != 0);
        }
        case PLIST_UINT: {
            // libplist keeps every integer unsigned; negatives are their two's-complement pattern.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return PlistValue(static_cast<std::int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return PlistValue(d);
        }
        case PLIST_STRING: {
            char* raw = nullptr;
            plist_get_string_val(node, &raw);
            MallocPtr<char> text(raw);
            if (!text) return std::nullopt;
            return PlistValue(std::string(text.get()));
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &raw, &length);
            MallocPtr<char> bytes(raw);
            if (!bytes && length != 0) return std::nullopt;
            auto begin = reinterpret_cast<const std::uint8_t*>(bytes.get());
            return PlistValue(PlistData(begin, begin + length));
        }
        case PLIST_DATE: {
            int32_t seconds = 0, micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            return PlistValue(PlistDate{double(seconds) + double(micros) / 1e6});
        }
        default:  // keyed-archive identifiers and bare keys have no value type here
            return std::nullopt;
    }
}

std::optional<PlistValue> fromNode(plist_t node, int depth) {
    if (!node || depth > kMaxPlistDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_ARRAY: return arrayFromNode(node, depth);
        case PLIST_DICT: return dictFromNode(node, depth);
        default: return scalarFromNode(node);
    }
}

// A date split into the whole seconds and microseconds libplist stores, or
// nothing when the seconds do not fit its 32-bit field.
bool splitDate(double secondsSinceReference, int32_t& seconds, int32_t& micros) {
    if (!std::isfinite(secondsSinceReference)) return false;
    double whole = std::floor(secondsSinceReference);
    double fraction = std::round((secondsSinceReference - whole) * 1e6);
    if (fraction >= 1e6) whole += 1, fraction -= 1e6;
    if (whole < double(std::numeric_limits<int32_t>::min()) || whole > double(std::numeric_limits<int32_t>::max()))
        return false;
    seconds = int32_t(whole);
    micros = int32_t(fraction);
    return true;
}

NodePtr toNode(const PlistValue& value, int depth);

struct NodeBuilder {
    int depth;
    NodePtr operator()(const std::string& s) const { return NodePtr(plist_new_string(s.c_str())); }
    NodePtr operator()(std::int64_t i) const { return NodePtr(plist_new_uint(static_cast<uint64_t>(i))); }
    NodePtr operator()(double d) const { return NodePtr(plist_new_real(d)); }
    NodePtr operator()(bool b) const { return NodePtr(plist_new_bool(b ? 1 : 0)); }
    NodePtr operator()(const PlistData& d) const {
        return NodePtr(plist_new_data(reinterpret_cast<const char*>(d.data()), d.size()));
    }
    NodePtr operator()(const PlistDate& d) const {
        int32_t seconds, micros;
        if (!splitDate(d.secondsSinceReference, seconds, micros)) return nullptr;
        return NodePtr(plist_new_date(seconds, micros));
    }
    NodePtr operator()(const PlistArray& a) const {
        if (depth > kMaxPlistDepth) return nullptr;
        NodePtr node(plist_new_array());
        for (const auto& item : a) {
            NodePtr child = toNode(item, depth + 1);
            if (!child) return nullptr;
            plist_array_append_item(node.get(), child.release());
        }
        return node;
    }
    NodePtr operator()(const PlistDict& d) const {
        if (depth > kMaxPlistDepth) return nullptr;
        NodePtr node(plist_new_dict());
        for (const auto& [key, item] : d) {
            NodePtr child = toNode(item, depth + 1);
            if (!child) return nullptr;
            plist_dict_set_item(node.get(), key.c_str(), child.release());
        }
        return node;
    }
};

NodePtr toNode(const PlistValue& value, int depth) { return std::visit(NodeBuilder{depth}, value.storage()); }

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxPlistBytes) return std::nullopt;
    bool binary = startsWith(bytes, 0, kBinaryMagic);
    if (binary ? !BinaryDepthCheck(bytes).withinLimit() : !xmlDepthWithinLimit(bytes)) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &raw);
    NodePtr root(raw);
    if (!root) return std::nullopt;
    return fromNode(root.get(), 1);
}

std::optional<PlistValue> parsePlist(std::span<const std::uint8_t> bytes) {
    return parsePlist(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<PlistDict> parsePlistDict(std::string_view bytes) {
    auto value = parsePlist(bytes);
    if (!value || !value->isDict()) return std::nullopt;
    return *value->dict();
}

std::optional<std::string> toXmlPlist(const PlistValue& value) {
    NodePtr root = toNode(value, 1);
    if (!root) return std::nullopt;
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    MallocPtr<char> xml(raw);
    if (!xml) return std::nullopt;
    return std::string(xml.get(), length);
}

}  // namespace foundation
