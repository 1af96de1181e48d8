// A small dense linear program: minimise a linear objective over variables
// that are all >= 0, subject to equality rows. Solved by the two-phase simplex
// method with Bland's rule, so the same problem always gives the same vertex.
// Sized for layout problems of a few dozen variables, re-solved per pass.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace ui {

class LinearProgram {
public:
    using Terms = std::vector<std::pair<int, double>>;  // (variable, coefficient)

    int addVariable() { return variables_++; }
    int variableCount() const { return variables_; }
    // sum(coefficient * variable) = rhs
    void addRow(Terms terms, double rhs) { rows_.push_back({std::move(terms), rhs}); }

    // The values of every variable at an optimum; nothing when the rows
    // cannot all hold (or the objective has no lower bound).
    std::optional<std::vector<double>> minimize(const Terms& objective) const;

private:
    struct Row {
        Terms terms;
        double rhs;
    };
    int variables_ = 0;
    std::vector<Row> rows_;
};

}  // namespace ui
