# Reference numbers for gage_unit_sweep_test.cpp: the crossed ANOVA example
# (examples/yGage.GageCrossedOutput.anova.json) in units 1, 1e-3 and 1e-4:
# R's two-way ANOVA with interaction, part and operator tested against the
# interaction, the variance components and their fractions of the total.
y <- c(5.56, 5.14, 3.67, 4.9, 4.02, 4.05, 5.88, 4.87, 3.4, 4.49, 5.49, 5.02, 3.54, 4.88, 3.99, 4.0, 5.66, 4.94, 3.61, 4.26, 5.45, 5.06, 3.51, 4.87, 4.23, 3.71, 5.7, 4.8, 3.79, 4.35, 5.57, 5.04, 3.81, 5.0, 4.06, 4.0, 5.87, 4.94, 3.9, 4.37, 5.61, 5.07, 3.78, 4.98, 3.9, 3.88, 5.8, 4.94, 3.76, 4.44, 5.66, 5.13, 3.5, 5.0, 4.19, 4.16, 5.96, 4.82, 3.78, 4.29, 5.61, 4.71, 3.45, 4.91, 3.74, 3.79, 5.7, 4.9, 3.68, 4.23, 5.3, 4.88, 3.51, 5.06, 3.82, 3.61, 5.52, 4.81, 3.67, 4.31, 5.75, 5.05, 3.45, 4.76, 4.12, 3.94, 5.54, 4.82, 3.76, 4.21)
part <- factor(c("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"))
op <- factor(c("A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "A", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C"))
options(digits = 15)
for (u in c(1, 1e-3, 1e-4)) {
  a <- anova(lm(I(y * u) ~ part * op))
  ms <- a[["Mean Sq"]]
  Fp <- ms[1] / ms[3]; Fo <- ms[2] / ms[3]; Fi <- ms[3] / ms[4]
  cat("unit", u, "\n")
  print(c(ms = ms))
  print(c(Fpart = Fp, Fop = Fo, Fint = Fi,
          ppart = pf(Fp, a$Df[1], a$Df[3], lower.tail = FALSE),
          pop = pf(Fo, a$Df[2], a$Df[3], lower.tail = FALSE),
          pint = pf(Fi, a$Df[3], a$Df[4], lower.tail = FALSE)))
  r <- 3
  vrep <- ms[4]; vop <- max(0, (ms[2] - ms[3]) / (10 * r)); vint <- max(0, (ms[3] - ms[4]) / r)
  vpart <- max(0, (ms[1] - ms[3]) / (3 * r))
  gage <- vrep + vop + vint; tot <- gage + vpart
  print(c(vc = c(gage, vrep, vop + vint, vop, vint, vpart, tot)))
  print(c(contrib = c(gage, vrep, vop + vint, vop, vint, vpart, tot) / tot))
  print(c(ndc = floor(1.41 * sqrt(vpart) / sqrt(gage))))
}

# A gage without measurement error (gage_unit_sweep_test.cpp): every repeat of
# every operator equals its part's value; 5 parts x 3 operators x 3 repeats.
value <- c(2.31, 2.87, 1.94, 3.42, 2.65)
g <- expand.grid(p = 1:5, o = 1:3, r = 1:3)
y0 <- value[g$p]
for (off in c(0, 1e6, 1e9)) {
  a <- summary(aov(I(y0 + off) ~ factor(g$p) * factor(g$o)))[[1]]
  cat("offset", off, "\n"); print(a[["Sum Sq"]])
  ms <- a[["Mean Sq"]]
  print(c(part_to_part = (ms[1] - ms[3]) / (3 * 3)))
}

# The crossed ANOVA example at offset 1e9 (gage_unit_sweep_test.cpp): the
# measurements as stored (y + 1e9 moves them by up to 5.7e-8), moved back
# exactly, give the p-values of part and operator the offset data carry.
yo <- (y + 1e9) - 1e9
a <- anova(lm(yo ~ part * op)); ms <- a[["Mean Sq"]]
print(c(ppart = pf(ms[1] / ms[3], a$Df[1], a$Df[3], lower.tail = FALSE),
        pop = pf(ms[2] / ms[3], a$Df[2], a$Df[3], lower.tail = FALSE)))
