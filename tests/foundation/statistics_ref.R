# Expected first and third quartiles (R's quantile type 6) for the table test
# of statistics_test.cpp: the first n values of `base`, for n = 1..13 and 20.
base <- c(4.2, -1.5, 9.75, 3, 3, 0.125, 12, -7.5, 6.5, 2.25, 8, 1, 5.5, 10, -2, 7.25, 4, 11, 0, 3.5)
for (n in c(1:13, 20)) {
  q <- quantile(base[1:n], c(0.25, 0.75), type = 6, names = FALSE)
  cat(sprintf("      {%d, %.17g, %.17g},\n", n, q[1], q[2]))
}
