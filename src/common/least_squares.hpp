#pragma once
// Linear least squares for the fits of both programs. Rows are taken one at a time into an
// upper-triangular R and Qᵀb by Givens rotations (a QR decomposition that never forms the normal
// equations, whose condition is the square of the problem's), so memory does not grow with the
// number of observations. The solution comes with the cofactor matrix (AᵀA)⁻¹ = R⁻¹R⁻ᵀ and a
// condition estimate, so that a caller can refuse a problem its observations do not determine.

#include <cstddef>
#include <vector>

namespace common {

using Real = long double;

// A square matrix of Real, row by row.
struct SquareMatrix {
    std::size_t Size = 0;
    std::vector<Real> Values;

    explicit SquareMatrix(std::size_t size = 0) : Size(size), Values(size * size, 0.0L) {}
    Real& operator()(std::size_t row, std::size_t column) { return Values[row * Size + column]; }
    Real operator()(std::size_t row, std::size_t column) const {
        return Values[row * Size + column];
    }
};

struct LeastSquaresSolution {
    bool Ok = false;           // false: the columns are (numerically) dependent
    std::vector<Real> X;       // the unknowns
    SquareMatrix Cofactor;     // (AᵀA)⁻¹; the covariance is sigma0² times it
    Real ResidualSquares = 0;  // |Ax - b|² over all rows added
    Real Condition = 0;        // 1-norm condition number of R (of A within a factor of n)
};

class LeastSquares {
  public:
    explicit LeastSquares(std::size_t unknowns);

    // One observation a·x = b of unit weight; `a` holds one coefficient per unknown.
    void AddRow(const std::vector<Real>& a, Real b);
    std::size_t Rows() const { return rows_; }

    // Refuses (Ok false) when R has a zero on its diagonal or its condition exceeds
    // `maxCondition`; scale the unknowns so that their columns are alike before trusting it.
    LeastSquaresSolution Solve(Real maxCondition = 1e12L) const;

  private:
    std::size_t n_;
    SquareMatrix r_;
    std::vector<Real> qtb_;
    Real discarded_ = 0;  // the part of |b|² no rotation can reach: the residual squares
    std::size_t rows_ = 0;
};

}  // namespace common
