#include "platform/ui/LinearProgram.h"

#include <cmath>

namespace ui {
namespace {

constexpr double kEpsilon = 1e-9;

// The simplex tableau: one row per constraint plus the reduced-cost row last;
// the right-hand side is the last column.
class Tableau {
public:
    Tableau(int rows, int columns) : m_(rows), n_(columns), cells_((rows + 1) * (columns + 1), 0.0), basis_(rows, -1) {}

    double& at(int r, int c) { return cells_[r * (n_ + 1) + c]; }
    double& rhs(int r) { return at(r, n_); }
    double& cost(int c) { return at(m_, c); }
    int rows() const { return m_; }
    int& basis(int r) { return basis_[r]; }

    // Sets the cost row to `costs` priced out against the current basis.
    void price(const std::vector<double>& costs) {
        for (int c = 0; c <= n_; ++c) cost(c) = c < n_ ? costs[c] : 0.0;
        for (int r = 0; r < m_; ++r) {
            const double cb = costs[basis_[r]];
            if (cb != 0)
                for (int c = 0; c <= n_; ++c) cost(c) -= cb * at(r, c);
        }
    }

    void pivot(int pr, int pc) {
        const double p = at(pr, pc);
        for (int c = 0; c <= n_; ++c) at(pr, c) /= p;
        for (int r = 0; r <= m_; ++r) {
            if (r == pr) continue;
            const double f = at(r, pc);
            if (std::fabs(f) < kEpsilon * kEpsilon) continue;
            for (int c = 0; c <= n_; ++c) at(r, c) -= f * at(pr, c);
        }
        basis_[pr] = pc;
    }

    // Bland's rule over the columns below `limit`; false when unbounded.
    bool optimize(int limit) {
        for (;;) {
            int enter = -1;
            for (int c = 0; c < limit && enter < 0; ++c)
                if (cost(c) < -kEpsilon) enter = c;
            if (enter < 0) return true;
            int leave = -1;
            double best = 0;
            for (int r = 0; r < m_; ++r) {
                if (at(r, enter) <= kEpsilon) continue;
                const double ratio = rhs(r) / at(r, enter);
                if (leave < 0 || ratio < best - kEpsilon || (ratio <= best + kEpsilon && basis_[r] < basis_[leave])) {
                    leave = r;
                    best = ratio;
                }
            }
            if (leave < 0) return false;
            pivot(leave, enter);
        }
    }

private:
    int m_, n_;
    std::vector<double> cells_;
    std::vector<int> basis_;
};

}  // namespace

std::optional<std::vector<double>> LinearProgram::minimize(const Terms& objective) const {
    const int m = int(rows_.size());
    const int n = variables_;
    // Columns: the variables, then one artificial per row for the first phase.
    Tableau t(m, n + m);
    for (int r = 0; r < m; ++r) {
        const double sign = rows_[r].rhs < 0 ? -1.0 : 1.0;
        for (const auto& [v, a] : rows_[r].terms) t.at(r, v) += sign * a;
        t.rhs(r) = sign * rows_[r].rhs;
        t.at(r, n + r) = 1;
        t.basis(r) = n + r;
    }
    std::vector<double> costs(n + m, 0.0);
    for (int r = 0; r < m; ++r) costs[n + r] = 1;
    t.price(costs);
    t.optimize(n + m);
    if (-t.cost(n + m) > 1e-7) return std::nullopt;  // the rows contradict each other

    // Artificials still basic at zero leave the basis where a real column can take over.
    for (int r = 0; r < m; ++r) {
        if (t.basis(r) < n) continue;
        for (int c = 0; c < n; ++c)
            if (std::fabs(t.at(r, c)) > 1e-7) {
                t.pivot(r, c);
                break;
            }
    }
    std::fill(costs.begin(), costs.end(), 0.0);
    for (const auto& [v, a] : objective) costs[v] += a;
    // A row whose artificial stayed basic is redundant: all its real entries
    // are zero, so no later pivot moves that artificial off zero.
    t.price(costs);
    if (!t.optimize(n)) return std::nullopt;

    std::vector<double> values(n, 0.0);
    for (int r = 0; r < m; ++r)
        if (t.basis(r) < n) values[t.basis(r)] = t.rhs(r);
    return values;
}

}  // namespace ui
