#include "platform/foundation/PropertyList.h"

#include "platform/foundation/XmlPlist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <limits>
#include <memory>
#include <vector>

#include <plist/plist.h>

namespace foundation {

namespace {

// ---- Checks made before libplist sees the input ----------------------------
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

// An upper bound of the container nesting of XML text, whether or not the
// parser honours comments and character data: opening tags count everywhere,
// closing tags only outside comments and CDATA sections. One pass that jumps
// from '<' to '<'; each comment's end and each tag's '>' is searched once.
bool xmlDepthWithinLimit(std::string_view text) {
    int depth = 0;
    std::size_t skippedUntil = 0;  // the end of the comment or CDATA section being crossed
    std::size_t tagEnd = 0;        // the last '>' found, so each search starts past it
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const bool skipped = i < skippedUntil;
        if (!skipped) {
            for (auto [opening, closing] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                            std::pair<std::string_view, std::string_view>{"<![CDATA[", "]]>"}}) {
                if (!startsWith(text, i, opening)) continue;
                std::size_t end = text.find(closing, i + opening.size());
                skippedUntil = end == std::string_view::npos ? text.size() : end + closing.size();
            }
        }
        if (i + 1 < text.size() && text[i + 1] == '/') {
            if (!skipped && depth > 0 && containerTagAt(text, i + 2)) --depth;
            continue;
        }
        if (!containerTagAt(text, i + 1)) continue;
        if (tagEnd <= i) tagEnd = std::min(text.find('>', i), text.size());
        const bool selfClosing = tagEnd < text.size() && text[tagEnd - 1] == '/';
        if (!selfClosing && ++depth > kMaxPlistDepth) return false;
    }
    return true;
}

// XML forbids NUL characters, and libplist would keep one inside a text and
// then abort on an assertion when the text is read.
bool xmlFitsLimits(std::string_view text) {
    return text.find('\0') == std::string_view::npos && xmlDepthWithinLimit(text);
}

// Reads just enough of a binary property list (trailer, offset table, the
// markers and references of containers) to bound its nesting and the number
// of values it expands to. Anything that does not hold together is refused
// here rather than handed on.
class BinaryPrecheck {
public:
    explicit BinaryPrecheck(std::string_view bytes) : bytes_(bytes) {}

    bool fitsLimits() {
        if (!readTrailer()) return false;
        state_.assign(std::size_t(objectCount_), kUnvisited);
        values_.assign(std::size_t(objectCount_), 0);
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
        std::uint64_t values;  // this container and everything below it
    };

    std::string_view bytes_;
    unsigned offsetSize_ = 0, refSize_ = 0;
    std::uint64_t objectCount_ = 0, topObject_ = 0, tableAt_ = 0;
    std::vector<std::uint8_t> state_;
    std::vector<std::uint32_t> values_;  // expanded value count of each finished object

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

    // The length that follows a marker: its low nibble, or an integer object
    // right after it when the nibble is 0xF. `contentAt` is where the content starts.
    bool readLength(std::uint64_t markerAt, std::uint64_t& length, std::uint64_t& contentAt) const {
        length = static_cast<unsigned char>(bytes_[markerAt]) & 0x0F;
        contentAt = markerAt + 1;
        if (length != 0x0F) return true;
        if (contentAt >= bytes_.size()) return false;
        unsigned char lengthMarker = static_cast<unsigned char>(bytes_[contentAt]);
        if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0x0F) > 3) return false;
        unsigned size = 1u << (lengthMarker & 0x0F);
        if (!readNumber(contentAt + 1, size, length)) return false;
        contentAt += 1 + size;
        return true;
    }

    // A NUL inside a text makes libplist abort on an assertion when the text is
    // read back, and XML cannot carry it either.
    bool textHoldsNul(std::uint64_t at, std::uint64_t units, unsigned unitSize) const {
        for (std::uint64_t k = 0; k < units; ++k) {
            bool zero = true;
            for (unsigned b = 0; b < unitSize; ++b) zero = zero && bytes_[at + k * unitSize + b] == '\0';
            if (zero) return true;
        }
        return false;
    }

    // Whether an object is a container and, if so, where its references start
    // and how many there are (a dictionary lists its keys, then its values);
    // false when malformed.
    bool inspect(std::uint64_t object, bool& isContainer, std::uint64_t& refsAt, std::uint64_t& refCount) const {
        std::uint64_t at;
        if (!readNumber(tableAt_ + object * offsetSize_, offsetSize_, at)) return false;
        if (at < kBinaryMagic.size() || at >= tableAt_) return false;
        unsigned kind = static_cast<unsigned char>(bytes_[at]) >> 4;
        isContainer = kind == 0xA || kind == 0xC || kind == 0xD;
        bool isText = kind == 0x5 || kind == 0x6;
        if (!isContainer && !isText) return true;
        std::uint64_t length, contentAt;
        if (!readLength(at, length, contentAt) || contentAt > bytes_.size()) return false;
        std::uint64_t room = bytes_.size() - contentAt;
        if (isText) {
            unsigned unitSize = kind == 0x5 ? 1 : 2;
            return length <= room / unitSize && !textHoldsNul(contentAt, length, unitSize);
        }
        if (kind == 0xD && length > std::numeric_limits<std::uint64_t>::max() / 2) return false;
        refsAt = contentAt;
        refCount = kind == 0xD ? length * 2 : length;
        return refCount <= room / refSize_;
    }

    // Visits an object; containers are pushed, scalars finish at once.
    bool enter(std::uint64_t object, std::vector<Frame>& stack) {
        bool isContainer = false;
        std::uint64_t refsAt = 0, refCount = 0;
        if (!inspect(object, isContainer, refsAt, refCount)) return false;
        if (!isContainer) {
            state_[object] = 1;
            values_[object] = 1;
            if (!stack.empty()) stack.back().values += 1;
            return true;
        }
        if (int(stack.size()) >= kMaxPlistDepth) return false;
        state_[object] = kInProgress;
        stack.push_back({object, refsAt, refCount, 0, 0, 1});
        return true;
    }

    // Folds a finished child into its parent; false once the expansion is too large.
    static bool addChild(Frame& parent, int childDepth, std::uint64_t childValues) {
        parent.deepestChild = std::max(parent.deepestChild, childDepth);
        parent.values += childValues;
        return parent.values <= kMaxPlistValues;
    }

    // Depth-first, remembering each finished object's depth, so shared
    // sub-trees are walked once; a reference back into the current path is a cycle.
    bool walkFrom(std::uint64_t top) {
        std::vector<Frame> stack;
        if (!enter(top, stack)) return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.refCount) {
                int depth = frame.deepestChild + 1;
                if (depth > kMaxPlistDepth || frame.values > kMaxPlistValues) return false;
                state_[frame.object] = std::uint8_t(depth + 1);
                values_[frame.object] = std::uint32_t(frame.values);
                std::uint64_t values = frame.values;
                stack.pop_back();
                if (!stack.empty() && !addChild(stack.back(), depth, values)) return false;
                continue;
            }
            std::uint64_t child;
            if (!readNumber(frame.refsAt + frame.next * refSize_, refSize_, child) || child >= objectCount_)
                return false;
            ++frame.next;
            std::uint8_t seen = state_[child];
            if (seen == kInProgress) return false;
            if (seen != kUnvisited) {
                if (!addChild(frame, int(seen) - 1, values_[child])) return false;
                continue;
            }
            if (!enter(child, stack)) return false;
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

std::optional<PlistDict> dictFromNode(plist_t node, int depth) {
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
        // Keys mostly arrive sorted (as written): the hint makes each insert cheap.
        dict.insert_or_assign(dict.end(), std::string(key.get()), std::move(*value));
    }
    return dict;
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
            // The copying getter asserts on an embedded NUL; the pointer lets us refuse it.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (!text || std::memchr(text, '\0', length)) return std::nullopt;
            return PlistValue(std::string(text, length));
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

// `depth` is the nesting a container at this place would have.
std::optional<PlistValue> fromNode(plist_t node, int depth) {
    if (!node) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_ARRAY: return depth > kMaxPlistDepth ? std::nullopt : arrayFromNode(node, depth);
        case PLIST_DICT: {
            auto dict = depth > kMaxPlistDepth ? std::nullopt : dictFromNode(node, depth);
            if (!dict) return std::nullopt;
            return std::optional<PlistValue>(std::in_place, std::move(*dict));
        }
        default: return scalarFromNode(node);
    }
}

// libplist formats and scans reals through the C library, so under a
// comma-decimal process locale 1.2 would be written as "1,2" and read back as
// 1. Property lists always use ".": the calling thread uses the "C" locale
// around the codec, leaving the process locale and other threads alone.
class ScopedCLocale {
public:
    ScopedCLocale() {
        if (locale_t c = cLocale()) previous_ = uselocale(c);
    }
    ~ScopedCLocale() {
        if (previous_) uselocale(previous_);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    // Made once: a locale object may serve any number of threads.
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }

    locale_t previous_ = locale_t(0);
};

bool withinLimits(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxPlistBytes) return false;
    return startsWith(bytes, 0, kBinaryMagic) ? BinaryPrecheck(bytes).fitsLimits() : xmlFitsLimits(bytes);
}

// libplist's nodes for input within the limits; null for anything else.
NodePtr parsedRoot(std::string_view bytes) {
    const ScopedCLocale cLocale;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &raw);
    return NodePtr(raw);
}

// XML the way writers write it is read in one linear pass; libplist builds
// a dictionary with a search per key, so it reads only binary lists and the
// XML the linear reader does not take (its leniency is what such files were
// read with before).
std::optional<PlistValue> parsedValue(std::string_view bytes) {
    if (!withinLimits(bytes)) return std::nullopt;
    if (!startsWith(bytes, 0, kBinaryMagic))
        if (auto value = xmlplist::read(bytes)) return value;
    NodePtr root = parsedRoot(bytes);
    if (!root) return std::nullopt;
    return fromNode(root.get(), 1);
}

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view bytes) { return parsedValue(bytes); }

std::optional<PlistValue> parsePlist(std::span<const std::uint8_t> bytes) {
    return parsePlist(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<PlistDict> parsePlistDict(std::string_view bytes) {
    auto value = parsedValue(bytes);
    PlistDict* dict = value ? value->dict() : nullptr;
    if (!dict) return std::nullopt;
    return std::move(*dict);
}

std::string describe(PlistWriteProblem problem) {
    switch (problem) {
        case PlistWriteProblem::none: return "it can be written";
        case PlistWriteProblem::tooDeep: return "it nests deeper than " + std::to_string(kMaxPlistDepth) + " levels";
        case PlistWriteProblem::nulInText: return "a text or key holds a NUL character";
        case PlistWriteProblem::dateOutOfRange: return "a date lies too far from 2001 to be stored";
        case PlistWriteProblem::encoderFailed: return "the property-list writer failed";
        case PlistWriteProblem::tooLarge:
            return "its text would be larger than the " + std::to_string(kMaxPlistBytes) + " bytes readers accept";
    }
    return {};
}

std::optional<std::string> toXmlPlist(const PlistValue& value, PlistWriteProblem* problem) {
    PlistWriteProblem why = PlistWriteProblem::none;
    auto xml = xmlplist::write(value, why);
    if (problem) *problem = why;
    return xml;
}

}  // namespace foundation
