// The visual format language: one line of views in brackets, connections
// between them and "|" for the superview's edges, turned into constraints.
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace ui {
namespace {

// One predicate: (relation) a constant or another view, at a priority.
struct Predicate {
    // The defaults together mean "equal to 0, required", which is what connection() returns for
    // two elements that touch.
    LayoutRelation relation = LayoutRelation::Equal;
    double constant = 0;
    View* view = nullptr;  // "[a(==b)]": b's size
    float priority = LayoutPriority::Required;
    bool standard = false;  // a bare "-": the standard spacing
};

// Reads the text once from left to right, each method consuming its part at pos_, and pushes
// constraints as soon as the views they join are known. Only the first failure is kept, in error_;
// callers test it, and parse() then discards whatever was already built. The constructor stores
// references, so the format and both maps must outlive the parser.
class Parser {
public:
    Parser(const std::string& format, const std::map<std::string, double>& metrics,
           const std::map<std::string, std::shared_ptr<View>>& views)
        : text_(format), metrics_(metrics), views_(views) {}

    std::vector<LayoutConstraint::Ptr> parse() {
        if (text_.rfind("H:", 0) == 0 || text_.rfind("V:", 0) == 0) {
            vertical_ = text_[0] == 'V';
            pos_ = 2;
        }
        View* previous = nullptr;  // null: the superview's leading edge, if "|" opened the line
        bool afterSuperview = false;
        if (accept('|')) afterSuperview = true;
        while (!failed()) {
            // A line that opens with a view has nothing to connect it to, so no connection is read
            // and a leading "-" is left for viewWithSize() to refuse.
            std::vector<Predicate> spacing = afterSuperview || previous ? connection() : std::vector<Predicate>{};
            if (failed()) break;
            if (accept('|')) {
                if (!previous) fail("a superview edge needs a view before it");
                else edgeToSuperview(previous, spacing);
                break;
            }
            View* view = viewWithSize();
            if (!view) break;
            // For "H:|-[a]-8-[b]|" the rounds give a.leading = superview.leading + standard, then
            // b.leading = a.trailing + 8, and the closing "|" gives superview.trailing =
            // b.trailing + 0.
            if (previous) betweenViews(previous, view, spacing);
            else if (afterSuperview) edgeFromSuperview(view, spacing);
            previous = view;
            afterSuperview = false;
            // The text may end after a view. Without this test the next round would take the
            // missing "-" for a flush connection and then fail for want of "[".
            if (pos_ == text_.size()) break;
        }
        // The closing "|" leaves the loop at once, so anything after it, as in "[a]|[b]", is
        // caught here.
        if (!failed() && pos_ != text_.size()) fail("unexpected text");
        return failed() ? std::vector<LayoutConstraint::Ptr>{} : std::move(result_);
    }

    const std::string& error() const { return error_; }

private:
    bool failed() const { return !error_.empty(); }
    void fail(const std::string& what) {
        // A failure deep in the text can set off others on the way out; the first one names the
        // real cause and position.
        if (error_.empty())
            error_ = "cannot read the visual format \"" + text_ + "\": " + what + " at position " + std::to_string(pos_);
    }
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool accept(char c) {
        if (!at(c)) return false;
        ++pos_;
        return true;
    }
    // At the end of the text compare() sees fewer characters than s has and so reports a
    // difference. It throws only if pos_ is beyond the size, which the methods never let happen.
    bool accept(const char* s) {
        if (text_.compare(pos_, std::char_traits<char>::length(s), s) != 0) return false;
        pos_ += std::char_traits<char>::length(s);
        return true;
    }

    std::string identifier() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
        // A name cannot start with a digit. Moving pos_ back consumes nothing and also makes the
        // returned name empty.
        if (pos_ > start && std::isdigit(static_cast<unsigned char>(text_[start]))) pos_ = start;
        return text_.substr(start, pos_ - start);
    }

    // A number (signed only inside parentheses) or a metric name.
    std::optional<double> constant(bool signedAllowed) {
        // c_str() ends with a null character, so looking at *begin is valid even when pos_ is at
        // the end of the text.
        const char* begin = text_.c_str() + pos_;
        if (std::isdigit(static_cast<unsigned char>(*begin)) || (signedAllowed && (*begin == '-' || *begin == '+'))) {
            char* end = nullptr;
            // In "-8-[b]" connection() has taken the first "-", strtod reads "8" and stops at the
            // second "-", which is left for connection() to check.
            const double v = std::strtod(begin, &end);
            if (end == begin) return std::nullopt;
            pos_ += std::size_t(end - begin);
            return v;
        }
        const std::size_t start = pos_;
        const std::string name = identifier();
        const auto it = metrics_.find(name);
        if (it != metrics_.end()) return it->second;
        // The name is given back so that predicate() can try it as a view. Metrics are looked up
        // first, so a metric hides a view of the same name inside a size.
        pos_ = start;
        return std::nullopt;
    }

    std::optional<Predicate> predicate(bool inParentheses, bool viewAllowed) {
        Predicate p;
        if (accept("==")) p.relation = LayoutRelation::Equal;
        else if (accept(">=")) p.relation = LayoutRelation::GreaterThanOrEqual;
        else if (accept("<=")) p.relation = LayoutRelation::LessThanOrEqual;
        if (auto c = constant(inParentheses)) {
            p.constant = *c;
        } else if (viewAllowed) {
            const std::string name = identifier();
            const auto it = views_.find(name);
            if (name.empty() || it == views_.end()) return fail("expected a number, a metric or a view name"), std::nullopt;
            p.view = it->second.get();
        } else {
            return fail("expected a number or a metric"), std::nullopt;
        }
        // Without "@" the predicate stays required. The priority is an unsigned number or a
        // metric, even inside parentheses.
        if (accept('@')) {
            const auto priority = constant(false);
            if (!priority) return fail("expected a priority"), std::nullopt;
            p.priority = float(*priority);
        }
        return p;
    }

    // "(p, p, ...)" or a single predicate without parentheses.
    std::vector<Predicate> predicates(bool viewAllowed) {
        std::vector<Predicate> list;
        const bool parenthesised = accept('(');
        do {
            auto p = predicate(parenthesised, viewAllowed);
            if (!p) return {};
            list.push_back(*p);
        } while (parenthesised && accept(','));
        // The list is still returned when ")" is missing; the recorded error makes parse() drop
        // anything built from it.
        if (parenthesised && !accept(')')) fail("expected ')'");
        return list;
    }

    // What stands between two elements: nothing (flush), "-" (standard) or "-spacing-".
    std::vector<Predicate> connection() {
        if (!accept('-')) return {Predicate{}};
        // The character after "-" decides: a bracket or bar means standard spacing, anything else
        // must be a spacing closed by a second "-". at() only looks, so the bracket or bar stays
        // for the next step.
        if (at('[') || at('|')) {
            Predicate standard;
            standard.standard = true;
            return {standard};
        }
        // View names are not allowed as spacings. "-(>=8,<=20)-" yields two predicates, and each
        // later becomes its own constraint.
        auto list = predicates(false);
        if (!failed() && !accept('-')) fail("expected '-'");
        return list;
    }

    View* viewWithSize() {
        if (!accept('[')) return fail("expected '['"), nullptr;
        const std::string name = identifier();
        const auto it = views_.find(name);
        if (name.empty() || it == views_.end() || !it->second) return fail("unknown view \"" + name + "\""), nullptr;
        View* view = it->second.get();
        if (at('(')) {
            const LayoutAttribute size = vertical_ ? LayoutAttribute::Height : LayoutAttribute::Width;
            // In a horizontal line "[a(==b)]" gives a.width = b.width + 0, while "[a(>=100)]"
            // compares a.width with the constant 100 and has no second view.
            for (const Predicate& p : predicates(true))
                push(view, size, p, p.view, p.view ? size : LayoutAttribute::NotAnAttribute, p.view ? 0 : p.constant);
        }
        if (!accept(']')) return fail("expected ']'"), nullptr;
        return view;
    }

    LayoutAttribute leading() const { return vertical_ ? LayoutAttribute::Top : LayoutAttribute::Leading; }
    LayoutAttribute trailing() const { return vertical_ ? LayoutAttribute::Bottom : LayoutAttribute::Trailing; }

    // The standard distance depends on what the connection joins, so the caller supplies it rather
    // than the predicate.
    static double spacing(const Predicate& p, double standard) { return p.standard ? standard : p.constant; }

    void betweenViews(View* before, View* after, const std::vector<Predicate>& list) {
        for (const Predicate& p : list)
            push(after, leading(), p, before, trailing(), spacing(p, kStandardSpacing));
    }
    void edgeFromSuperview(View* view, const std::vector<Predicate>& list) {
        for (const Predicate& p : list)
            push(view, leading(), p, view->superview(), leading(), spacing(p, kStandardSuperviewSpacing));
    }
    // The superview comes first here, unlike in edgeFromSuperview(), so that a positive spacing
    // points inwards: "[a]-20-|" gives superview.trailing = a.trailing + 20, and ">=" still means
    // at least that much room.
    void edgeToSuperview(View* view, const std::vector<Predicate>& list) {
        for (const Predicate& p : list)
            push(view->superview(), trailing(), p, view, trailing(), spacing(p, kStandardSuperviewSpacing));
    }
    void push(View* first, LayoutAttribute a1, const Predicate& p, View* second, LayoutAttribute a2, double constant) {
        // A constant size passes a null second view with NotAnAttribute and is allowed through. A
        // null second view with a real attribute, such as the superview of a view that has none
        // after an opening "|", is an error.
        if (a2 != LayoutAttribute::NotAnAttribute && !second) return fail("the views need a superview");
        auto c = LayoutConstraint::make(first, a1, p.relation, second, a2, 1, constant);
        c->setPriority(p.priority);
        result_.push_back(std::move(c));
    }

    const std::string& text_;
    const std::map<std::string, double>& metrics_;
    const std::map<std::string, std::shared_ptr<View>>& views_;
    std::size_t pos_ = 0;
    bool vertical_ = false;
    std::string error_;
    std::vector<LayoutConstraint::Ptr> result_;
};

}  // namespace

std::vector<LayoutConstraint::Ptr> LayoutConstraint::constraintsWithVisualFormat(
    const std::string& format, const std::map<std::string, double>& metrics,
    const std::map<std::string, std::shared_ptr<View>>& views, std::string* error) {
    Parser parser(format, metrics, views);
    auto constraints = parser.parse();
    // The error is also written on success, as an empty string. Callers need it to tell a failure
    // from a valid line such as "[a]", since both return no constraints.
    if (error) *error = parser.error();
    return constraints;
}

}  // namespace ui
