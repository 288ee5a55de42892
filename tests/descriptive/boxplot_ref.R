# Reference numbers for boxplot_test.cpp: quartiles at positions (n + 1)/4
# and 3(n + 1)/4 (quantile type 6), median, mean and the 1.5 IQR fences.
options(digits = 15)
show <- function(v) {
  q <- quantile(v, c(0.25, 0.5, 0.75), type = 6, names = FALSE)
  iqr <- q[3] - q[1]
  print(c(Q1 = q[1], median = q[2], Q3 = q[3], mean = mean(v),
          lo = max(q[1] - 1.5 * iqr, min(v)), hi = min(q[3] + 1.5 * iqr, max(v))))
}
show(c(0, 1, 1, 1, 1, 2, 3.5))
show(c(10, 11, 12, 13, 14, 15, 16, 100))
# The labels of unit_sweep_test.cpp: InsectSprays' medians and means to 5
# significant digits (4 decimals from 1 to 10), in any unit the same digits.
for (unit in c(1, 1e-6)) {
  print(signif(tapply(InsectSprays$count * unit, InsectSprays$spray, median), 5))
  print(signif(tapply(InsectSprays$count * unit, InsectSprays$spray, mean), 5))
}
