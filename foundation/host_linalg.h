// Small dense linear algebra behind the host's MInverse and LinEst.
#pragma once

#include <vector>

namespace kovex {

// Inverse of the n x n column-major matrix a by Gauss-Jordan elimination with
// partial pivoting; false when the matrix is singular.
bool InvertColumnMajor(const std::vector<double>& a, long n, std::vector<double>& inv);

// Least squares of y on the n x p column-major design X (Householder QR):
// coefficients, the unscaled covariance (X'X)^-1 (p x p, column-major) and
// the residual sum of squares; false when X is rank deficient.
bool LeastSquaresColumnMajor(const std::vector<double>& X, long n, long p,
                             const std::vector<double>& y, std::vector<double>& beta,
                             std::vector<double>& cov, double& sse);

}  // namespace kovex
