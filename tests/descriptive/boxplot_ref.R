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
# The labels keep 4 decimals, more where the spread of the data is below 0.1
# (4 significant digits of the spread): InsectSprays' means, the same x 1e-6
# (spread 26e-6: 8 decimals), the resistivity readings by probe (NIST SiRstv,
# the capability example's dy, 5 readings per probe in order).
round(tapply(InsectSprays$count, InsectSprays$spray, mean), 4)
round(tapply(InsectSprays$count * 1e-6, InsectSprays$spray, mean), 8)
res <- c(196.3052, 196.124, 196.189, 196.2569, 196.3403, 196.3042, 196.3825, 196.1669,
         196.3257, 196.0422, 196.1303, 196.2005, 196.2889, 196.0343, 196.1811, 196.2795,
         196.1748, 196.1494, 196.1485, 195.9885, 196.2119, 196.1051, 196.185, 196.0052, 196.209)
round(tapply(res, rep(1:5, each = 5), mean), 4)
round(mean(c(100000, 100001, 100002)), 4)
