# Reference values of glm_units_test.cpp: warpbreaks in unit 1 and x 1e-6
# (R's aov; the design is balanced, so sequential and adjusted sums of squares
# agree).
data(warpbreaks)
show <- function(label, v) cat(label, paste(sprintf("%.15g", v), collapse = " "), "\n")
for (u in c(1, 1e-6)) {
  f <- aov(I(breaks * u) ~ wool * tension, data = warpbreaks)
  t <- summary(f)[[1]]
  cat("unit", u, "\n")
  show("SS wool tension wool:tension error", t[["Sum Sq"]])
  show("total SS", sum(t[["Sum Sq"]]))
  show("F", t[["F value"]][1:3])
  show("S", sqrt(t[["Mean Sq"]][4]))
}
