# p-values of anova2_accuracy_test.cpp: the upper tail of F at the F values
# formed from the exact sums of squares (anova2_accuracy_exact.py), and R's
# own two-way analysis of the case file twoanova-2400-rows-near-1e6 (read
# without a JSON package).
show <- function(label, v) cat(label, paste(sprintf("%.15g", v), collapse = " "), "\n")
F <- list(c(0.4600649035105446, 6.10661854661374e-05, 0.09048225607923667),
          c(0.4600649024286761, 6.106632760115538e-05, 0.09048225901178683))
for (f in F) show("P", pf(f, c(2, 1, 2), 2394, lower.tail = FALSE))
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(sub("^--file=", "", args[grep("^--file=", args)]))
text <- paste(readLines(file.path(here, "../data/cases/least-squares",
                                  "twoanova-2400-rows-near-1e6.TwoANOVAOutput.json")), collapse = "")
field <- function(name) {
  body <- sub(paste0('.*"', name, '": \\[([^]]*)\\].*'), "\\1", text)
  trimws(gsub('"', "", strsplit(body, ",")[[1]]))
}
d <- data.frame(y = as.numeric(field("dy")), A = factor(field("dx1")), B = factor(field("dx2")))
a <- anova(lm(y ~ A * B, d))
show("R SS", a[["Sum Sq"]]); show("R F", a[["F value"]]); show("R P", a[["Pr(>F)"]])
