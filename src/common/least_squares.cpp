/*
 * Implements the row-by-row QR least squares declared in the header. AddRow folds each observation
 * into r_ and qtb_ and adds what is left of b to discarded_. Solve checks the diagonal, inverts R
 * once and uses that inverse for the condition, the unknowns and the cofactor matrix. Solve is
 * const, so rows can still be added after it.
 */
#include "common/least_squares.hpp"

#include <algorithm>
#include <cmath>

namespace common {

// R starts at zero: the first row with a non-zero k-th coefficient gets c = 0, s = ±1 and moves
// into row k of R whole.
LeastSquares::LeastSquares(std::size_t unknowns) : n_(unknowns), r_(unknowns), qtb_(unknowns) {}

void LeastSquares::AddRow(const std::vector<Real>& a, Real b) {
    // Only the first n_ coefficients are read; `a` must hold at least that many.
    std::vector<Real> row(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n_));
    // Rotate the new row into R, one column at a time; what remains of b is a residual.
    for (std::size_t k = 0; k < n_; ++k) {
        // A zero coefficient needs no rotation.
        if (row[k] == 0) continue;
        const Real radius = std::hypot(r_(k, k), row[k]);
        const Real c = r_(k, k) / radius, s = row[k] / radius;
        // Entries before k are already zero in this row.
        for (std::size_t j = k; j < n_; ++j) {
            const Real upper = r_(k, j), lower = row[j];
            r_(k, j) = c * upper + s * lower;
            row[j] = -s * upper + c * lower;
        }
        // The same rotation is applied to the right-hand side.
        const Real upper = qtb_[k];
        qtb_[k] = c * upper + s * b;
        b = -s * upper + c * b;
    }
    // The row is now all zero, so the rest of b is residual. E.g. x = 1, 2, 3 for one unknown: b's
    // remnants square to 0, 0.5 and 1.5, summing to 2, and x comes out 2.
    discarded_ += b * b;
    ++rows_;
}

namespace {

// Inverse of an upper-triangular matrix with a non-zero diagonal.
SquareMatrix UpperInverse(const SquareMatrix& r) {
    const std::size_t n = r.Size;
    SquareMatrix inverse(n);
    // Back substitution from the last column; the inverse is upper triangular too.
    for (std::size_t column = n; column-- > 0;) {
        inverse(column, column) = 1.0L / r(column, column);
        for (std::size_t row = column; row-- > 0;) {
            Real sum = 0;
            for (std::size_t k = row + 1; k <= column; ++k) sum += r(row, k) * inverse(k, column);
            inverse(row, column) = -sum / r(row, row);
        }
    }
    return inverse;
}

Real OneNorm(const SquareMatrix& m) {
    Real largest = 0;
    for (std::size_t column = 0; column < m.Size; ++column) {
        Real sum = 0;
        for (std::size_t row = 0; row < m.Size; ++row) sum += std::fabs(m(row, column));
        if (sum > largest) largest = sum;
    }
    return largest;
}

}  // namespace

LeastSquaresSolution LeastSquares::Solve(Real maxCondition) const {
    LeastSquaresSolution solution;
    solution.ResidualSquares = discarded_;
    for (std::size_t k = 0; k < n_; ++k) {
        // A zero diagonal (e.g. an unknown in no row) or a non-finite one refuses with X empty,
        // but ResidualSquares is set.
        if (r_(k, k) == 0 || !std::isfinite(r_(k, k))) return solution;
    }
    const SquareMatrix inverse = UpperInverse(r_);
    solution.Condition = OneNorm(r_) * OneNorm(inverse);
    // Written negated so that a NaN condition refuses too.
    if (!(solution.Condition <= maxCondition)) return solution;
    solution.X.assign(n_, 0.0L);
    for (std::size_t row = 0; row < n_; ++row) {
        // x = R⁻¹Qᵀb; R⁻¹ is zero below the diagonal, so k starts at row.
        for (std::size_t k = row; k < n_; ++k) solution.X[row] += inverse(row, k) * qtb_[k];
    }
    solution.Cofactor = SquareMatrix(n_);
    for (std::size_t i = 0; i < n_; ++i) {
        for (std::size_t j = 0; j < n_; ++j) {
            Real sum = 0;
            // Both factors vanish for k below max(i, j), since R⁻¹ is upper triangular.
            for (std::size_t k = std::max(i, j); k < n_; ++k) sum += inverse(i, k) * inverse(j, k);
            solution.Cofactor(i, j) = sum;
        }
    }
    solution.Ok = true;
    return solution;
}

}  // namespace common
