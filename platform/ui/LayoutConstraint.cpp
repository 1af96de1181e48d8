/*
 * Turns constraints between a container and its direct subviews into linear programs and sets the
 * subviews' frames from the solution. LayoutProblem rewrites constraints as expressions compared
 * with zero, satisfiableRequired picks required ones that can hold together, and solve then fits
 * the optional ones by priority. Each attempt builds a fresh program with ProgramBuilder. The
 * steps share one numbering: the view at index i in views_ owns the unknowns 4i to 4i + 3, so that
 * order must stay fixed once relations exist.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/LinearProgram.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace ui {

LayoutConstraint::Ptr LayoutConstraint::make(View* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                             View* second, LayoutAttribute secondAttribute, double multiplier,
                                             double constant) {
    auto c = std::make_shared<LayoutConstraint>();
    c->first_ = first;
    c->firstAttribute_ = firstAttribute;
    c->relation_ = relation;
    c->second_ = second;
    c->secondAttribute_ = secondAttribute;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

namespace {

// Each laid-out view has four unknowns: left, top, width and height. A free
// unknown u is the difference of two program variables, u = 2u - (2u + 1).
enum Unknown { kLeft, kTop, kWidth, kHeight };

// A linear expression in the unknowns.
struct Expression {
    std::map<int, double> terms;  // unknown index -> coefficient
    double constant = 0;

    void add(const Expression& e, double factor) {
        // A missing unknown starts at 0, so terms for the same unknown merge into one coefficient.
        for (const auto& [u, a] : e.terms) terms[u] += factor * a;
        constant += factor * e.constant;
    }
};

// expression (relation) 0, met exactly when required, else as closely as the priority allows.
struct Relation {
    Expression expression;
    LayoutRelation relation;
    float priority;
    const LayoutConstraint* source;  // null for an intrinsic-size pull
};

// Collects relations in the order they are added, which later decides which of two conflicting
// required ones survives. A view gets its index the first time a constraint mentions it.
class LayoutProblem {
public:
    explicit LayoutProblem(View& container) : container_(container) {}

    // The attribute as an expression: a constant for the container, else in the view's unknowns.
    std::optional<Expression> attribute(View* view, LayoutAttribute a) {
        Expression e;
        // Stands for plain 0, so a constraint such as "width = 50" is carried by its constant
        // alone.
        if (a == LayoutAttribute::NotAnAttribute) return e;
        if (!view) return std::nullopt;
        if (view == &container_) {
            const Size s = container_.bounds().size;
            // The container's size is a given and not an unknown: in a container 320 wide, Right
            // is the constant 320 and CenterX is 160.
            e.constant = edge(a, 0, 0, s.width, s.height);
            return e;
        }
        // Only direct subviews can be laid out; for any other view the result is empty and add
        // drops the constraint.
        if (view->superview() != &container_) return std::nullopt;
        const int base = 4 * indexOf(view);
        const auto unknown = [&](Unknown u, double f) { e.terms[base + u] += f; };
        switch (a) {
            case LayoutAttribute::Left:
            case LayoutAttribute::Leading: unknown(kLeft, 1); break;
            case LayoutAttribute::Right:
            case LayoutAttribute::Trailing: unknown(kLeft, 1), unknown(kWidth, 1); break;
            // The centre is left plus half the width, which keeps the expression linear in the two
            // unknowns.
            case LayoutAttribute::CenterX: unknown(kLeft, 1), unknown(kWidth, 0.5); break;
            case LayoutAttribute::Width: unknown(kWidth, 1); break;
            case LayoutAttribute::Top: unknown(kTop, 1); break;
            case LayoutAttribute::Bottom: unknown(kTop, 1), unknown(kHeight, 1); break;
            case LayoutAttribute::CenterY: unknown(kTop, 1), unknown(kHeight, 0.5); break;
            case LayoutAttribute::Height: unknown(kHeight, 1); break;
            case LayoutAttribute::NotAnAttribute: break;
        }
        return e;
    }

    void add(const LayoutConstraint& c) {
        auto first = attribute(c.firstItem(), c.firstAttribute());
        auto second = attribute(c.secondItem(), c.secondAttribute());
        if (!first || !second || c.firstAttribute() == LayoutAttribute::NotAnAttribute) return;
        // Moves everything to the left side: a.width = 0.5 * b.width + 10 becomes a.width - 0.5 *
        // b.width - 10 = 0.
        Expression e = *first;
        e.add(*second, -c.multiplier());
        e.constant -= c.constant();
        relations_.push_back({std::move(e), c.relation(), c.priority(), &c});
    }

    // Labels and image views hug their content (250) and resist shrinking below it (750).
    void addIntrinsicSizes() {
        // Covers the views indexed so far, so it has to run after all constraints have been added.
        for (std::size_t i = 0; i < views_.size(); ++i) {
            const Size s = views_[i]->intrinsicContentSize();
            pullTowards(4 * int(i) + kWidth, s.width);
            pullTowards(4 * int(i) + kHeight, s.height);
        }
    }

    const std::vector<View*>& views() const { return views_; }
    const std::vector<Relation>& relations() const { return relations_; }
    int unknownCount() const { return 4 * int(views_.size()); }

private:
    static double edge(LayoutAttribute a, double x, double y, double w, double h) {
        switch (a) {
            case LayoutAttribute::Left:
            case LayoutAttribute::Leading: return x;
            case LayoutAttribute::Right:
            case LayoutAttribute::Trailing: return x + w;
            case LayoutAttribute::CenterX: return x + w / 2;
            case LayoutAttribute::Width: return w;
            case LayoutAttribute::Top: return y;
            case LayoutAttribute::Bottom: return y + h;
            case LayoutAttribute::CenterY: return y + h / 2;
            case LayoutAttribute::Height: return h;
            case LayoutAttribute::NotAnAttribute: return 0;
        }
        return 0;
    }

    int indexOf(View* view) {
        const auto it = std::find(views_.begin(), views_.end(), view);
        if (it != views_.end()) return int(it - views_.begin());
        views_.push_back(view);
        return int(views_.size()) - 1;
    }

    void pullTowards(int unknown, double size) {
        // A negative size means no natural size in this dimension, so nothing pulls on it.
        if (size < 0) return;
        Expression e;
        e.terms[unknown] = 1;
        e.constant = -size;
        // Two one-sided relations give growing and shrinking different priorities. A constraint of
        // priority 500 can thus stretch a view beyond its content but not squeeze it below.
        relations_.push_back({e, LayoutRelation::LessThanOrEqual, LayoutPriority::DefaultLow, nullptr});
        relations_.push_back({e, LayoutRelation::GreaterThanOrEqual, LayoutPriority::DefaultHigh, nullptr});
    }

    View& container_;
    std::vector<View*> views_;
    std::vector<Relation> relations_;
};

// One linear program over the problem's unknowns: required relations as rows,
// the others with error variables that an objective can weigh.
class ProgramBuilder {
public:
    explicit ProgramBuilder(int unknowns) {
        // These variables must come first: row and unknownValue expect unknown u at 2u and 2u + 1.
        // Slack and error variables take the indices after them.
        for (int i = 0; i < 2 * unknowns; ++i) program_.addVariable();
    }

    void require(const Relation& r) { row(r, {}); }

    // Adds the relation with the error it may leave; returns the error variables.
    LinearProgram::Terms allow(const Relation& r) {
        LinearProgram::Terms errors;
        // The error enters the row with the given sign but is returned with weight 1, so shortfall
        // and overshoot both count as positive cost.
        const auto error = [&](double sign) {
            const int v = program_.addVariable();
            errors.push_back({v, 1.0});
            return std::pair<int, double>{v, sign};
        };
        LinearProgram::Terms extra;
        // For width = 100, a width of 90 is balanced by a shortfall of 10 and a width of 110 by an
        // overshoot of 10. An inequality gets only the error for the side on which it can be
        // violated.
        if (r.relation != LayoutRelation::LessThanOrEqual) extra.push_back(error(1));   // may fall short
        if (r.relation != LayoutRelation::GreaterThanOrEqual) extra.push_back(error(-1));  // may overshoot
        row(r, extra);
        return errors;
    }

    // sum(terms) <= bound
    void bound(const LinearProgram::Terms& terms, double bound) {
        LinearProgram::Terms t = terms;
        // The extra variable takes up the unused part of the bound, since rows are equations.
        t.push_back({program_.addVariable(), 1.0});
        program_.addRow(std::move(t), bound);
    }

    const LinearProgram& program() const { return program_; }

    static double unknownValue(const std::vector<double>& values, int unknown) {
        return values[2 * unknown] - values[2 * unknown + 1];
    }

private:
    void row(const Relation& r, LinearProgram::Terms terms) {
        for (const auto& [u, a] : r.expression.terms) {
            terms.push_back({2 * u, a});
            terms.push_back({2 * u + 1, -a});
        }
        // expression >= 0 becomes expression - slack = 0; <= 0, expression + slack = 0.
        if (r.relation != LayoutRelation::Equal)
            terms.push_back({program_.addVariable(), r.relation == LayoutRelation::GreaterThanOrEqual ? -1.0 : 1.0});
        // The constant changes sides: width - 100 = 0 becomes a row with the right side 100.
        program_.addRow(std::move(terms), -r.expression.constant);
    }

    LinearProgram program_;
};

bool isRequired(const Relation& r) { return r.priority >= LayoutPriority::Required; }

// The required relations that can hold together, earlier ones first; the
// others are reported as broken.
std::vector<const Relation*> satisfiableRequired(const LayoutProblem& problem,
                                                 std::vector<const LayoutConstraint*>& broken) {
    std::vector<const Relation*> kept;
    for (const auto& r : problem.relations())
        if (isRequired(r)) kept.push_back(&r);
    const auto feasible = [&](const std::vector<const Relation*>& set) {
        ProgramBuilder b(problem.unknownCount());
        for (const Relation* r : set) b.require(*r);
        // With no objective, minimizing only tells whether the rows have a solution.
        return b.program().minimize({}).has_value();
    };
    // Without conflicts one solve is enough; otherwise each required relation costs another one.
    if (feasible(kept)) return kept;
    std::vector<const Relation*> accepted;
    for (const Relation* r : kept) {
        accepted.push_back(r);
        // A relation is judged only against those accepted before it. If width = 100 comes before
        // width = 120, the second is the one reported.
        if (!feasible(accepted)) {
            accepted.pop_back();
            // The source is not null here, because only intrinsic-size pulls lack one and they are
            // optional.
            broken.push_back(r->source);
        }
    }
    return accepted;
}

// Meets the optional relations level by level, highest priority first: each
// level's least total error is kept as a bound while the lower levels are solved.
std::optional<std::vector<double>> solve(const LayoutProblem& problem, const std::vector<const Relation*>& required) {
    std::vector<float> levels;
    for (const auto& r : problem.relations())
        if (!isRequired(r)) levels.push_back(r.priority);
    std::sort(levels.begin(), levels.end(), std::greater<>());
    // unique removes only adjacent duplicates, so it depends on the sort above.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<std::pair<float, double>> achieved;  // level, least total error
    std::optional<std::vector<double>> values;
    // Runs at least once, so that required relations alone still produce values.
    for (std::size_t pass = 0; pass < std::max<std::size_t>(levels.size(), 1); ++pass) {
        ProgramBuilder b(problem.unknownCount());
        for (const Relation* r : required) b.require(*r);
        std::map<float, LinearProgram::Terms> errorsByLevel;
        for (const auto& r : problem.relations()) {
            if (isRequired(r)) continue;
            // Optional relations of every level get error variables in each pass, even those not
            // weighed yet, so none of them can make the program unsolvable by itself.
            const auto errors = b.allow(r);
            auto& level = errorsByLevel[r.priority];
            level.insert(level.end(), errors.begin(), errors.end());
        }
        // With levels 750 and 250, the second pass minimizes the errors at 250 while those at 750
        // stay at their least total. The small allowance keeps rounding in the earlier solve from
        // making that bound unreachable.
        for (const auto& [level, least] : achieved) b.bound(errorsByLevel[level], least + 1e-7);
        const LinearProgram::Terms objective = levels.empty() ? LinearProgram::Terms{} : errorsByLevel[levels[pass]];
        values = b.program().minimize(objective);
        if (!values) return std::nullopt;
        double total = 0;
        for (const auto& [v, a] : objective) total += a * (*values)[v];
        if (!levels.empty()) achieved.push_back({levels[pass], total});
    }
    return values;
}

// Removes the last bits of simplex noise so 87.49999999999 lays out as 87.5.
double tidy(double v) {
    // Snaps to multiples of 1/1024 only when the value is almost on one: 87.49999999999 becomes
    // 87.5, while 33.3333 is about 0.0003 away from the nearest and stays as it is.
    const double snapped = std::round(v * 1024) / 1024;
    return std::fabs(v - snapped) < 1e-6 ? snapped : v;
}

}  // namespace

std::vector<const LayoutConstraint*> applyConstraints(View& container, const std::vector<LayoutConstraint::Ptr>& constraints) {
    LayoutProblem problem(container);
    // The order of the list matters for conflicts, and it must hold no null pointers.
    for (const auto& c : constraints) problem.add(*c);
    problem.addIntrinsicSizes();
    std::vector<const LayoutConstraint*> broken;
    const auto required = satisfiableRequired(problem, broken);
    const auto values = solve(problem, required);
    // Without a solution the frames keep their previous values.
    if (!values) return broken;
    // Only views that got an index from a constraint receive a frame; other subviews are left
    // alone.
    for (std::size_t i = 0; i < problem.views().size(); ++i) {
        const auto value = [&](Unknown u) { return tidy(ProgramBuilder::unknownValue(*values, 4 * int(i) + u)); };
        problem.views()[i]->setFrame({value(kLeft), value(kTop), value(kWidth), value(kHeight)});
    }
    return broken;
}

}  // namespace ui
