# Expected numbers for factorial_plots_test.cpp.  Run: Rscript factorial_plots_ref.R
options(digits = 15)
# Temp (10 / 20, centre 15) and Tool (p / q).
temp <- c("10", "20", "10", "20", "15", "15"); tool <- c("p", "p", "q", "q", "p", "q")
y <- c(8, 12, 9, 15, 13, 14); fac <- c(1, 1, 1, 1, 0, 0)
cat("Temp factorial low/high:", mean(y[fac == 1 & temp == "10"]), mean(y[fac == 1 & temp == "20"]),
    " centre:", mean(y[fac == 0 & temp == "15"]), "\n")
cat("Tool factorial low/high:", mean(y[fac == 1 & tool == "p"]), mean(y[fac == 1 & tool == "q"]),
    " centre low/high:", mean(y[fac == 0 & tool == "p"]), mean(y[fac == 0 & tool == "q"]), "\n")
cat("overall mean:", mean(y), "\n")
# Interaction panel of Temp (row 1) with Tool, K = 2, ticks 7.5 to 15:
# T = 10 (K - 1) + 1 + 8 (mean - 7.5) / 7.5, divided by 20.
tt <- function(m) (10 + 1 + 8 * (m - 7.5) / 7.5) / 20
cat("PlotY1 (Temp low) at Tool low/high:", tt(8), tt(9), "\n")
cat("PlotY2 (Temp high) at Tool low/high:", tt(12), tt(15), "\n")
cat("PlotY1C (Temp neither) at Tool low/high:", tt(13), tt(14), "\n")
# Cube, 4 factors, D = ABC, y = 1..8 and two more runs (1, 2) at corner 1.
cat("corner 1 mean:", mean(c(1, 1, 2)), "\n")
# Corner 2 (-, +, -, -) is not in the fraction; the second point is corner 3 (-, +, +, -).
cat("corner 1 position:", (1 + 5) / 47, (1 + 7) / 20, " corner 3:", (4 + 5) / 47, (9 + 7) / 20, "\n")
