# Expected numbers of matrix_test.cpp, printed by R.
# Run: Rscript tests/foundation/matrix_ref.R
options(digits = 17)
# A matrix whose first pivot is 0 (the inverse repairs it, the determinant
# exchanges columns).
M <- matrix(c(0, 2, 1, 3,
              1, 1, 0, 2,
              4, 0, 3, 1,
              2, 5, 1, 0), nrow = 4, byrow = TRUE)
cat("det(M) =", format(det(M), digits = 17), "\n")
cat("solve(M) by rows:\n")
print(solve(M))
A <- matrix(c(1, 2, 3, 4, 5, 6), nrow = 2, byrow = TRUE)
cat("A %*% (1, 0, -1)' =", A %*% c(1, 0, -1), "\n")
