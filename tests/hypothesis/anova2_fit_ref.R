# Reference numbers of anova2_fit_test.cpp: the additive table and the
# analysis-of-means limits of an exactly additive 2 x 3 table, and the fits of
# unbalanced tables (cell means; the least-squares additive fit).
dir <- "tests/data/cases/least-squares/"
# The case files' arrays and Additive (flat JSON objects).
rd <- function(f) {
  s <- paste(readLines(paste0(dir, f), warn = FALSE), collapse = "")
  field <- function(k) {
    v <- regmatches(s, regexpr(paste0('"', k, '": \\[[^]]*\\]'), s))
    strsplit(gsub('^.*\\[|\\]$|"| ', "", v), ",")[[1]]
  }
  list(dy = as.numeric(field("dy")), dx1 = field("dx1"), dx2 = field("dx2"),
       Additive = grepl('"Additive": true', s))
}
op <- options(digits = 17)

d <- rd("twoanova-exactly-additive.TwoANOVAOutput.json")
A <- factor(d$dx1); B <- factor(d$dx2)
fit <- lm(d$dy ~ A + B)
print(anova(fit))
mse <- deviance(fit) / df.residual(fit)
N <- length(d$dy); dfE <- 2 * 3 * (N / 6 - 1)
cat("pooled MS error", mse, "\n")
# Factor 1 (two levels): h = |TInv(0.05, dfE)|, w = h * 0.5 * sqrt(2 MSE / (N / 2)).
cat("UDL1", mean(d$dy) + qt(0.975, dfE) * 0.5 * sqrt(2 * mse / (N / 2)), "\n")
# Interaction: p = 1 - 0.95^(1/3), h = TInv(p, dfE), w = h sqrt(MSE * 2 / N).
p <- 1 - 0.95^(1 / 3)
cat("UDL3", qt(1 - p / 2, dfE) * sqrt(mse * 2 / N), "\n")

for (f in c("twoanova-residuals-unbalanced-interaction.TwoANOVAResOutput.json",
            "twoanova-residuals-unbalanced-additive.TwoANOVAResOutput.json",
            "twoanova-residuals-one-extra-row-near-1e8.TwoANOVAResOutput.json")) {
  d <- rd(f)
  A <- factor(d$dx1, levels = unique(d$dx1)); B <- factor(d$dx2, levels = unique(d$dx2))
  fit <- if (d$Additive) lm(d$dy ~ A + B) else lm(d$dy ~ A * B)
  cells <- unique(data.frame(A, B, fitted = signif(fitted(fit), 13)))
  cat(f, "\n"); print(cells, row.names = FALSE); cat("SSE", deviance(fit), "\n")
}
