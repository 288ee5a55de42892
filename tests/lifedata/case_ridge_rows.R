# The rows of tests/data/cases/life/regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json
# (a Weibull regression on a ridge), read for the reference scripts that refit them:
# SA, EA, the predictors X (FA's columns 3 to 10) and the censoring bounds lo, hi
# (NA for an open end). Sourced from tests/lifedata or tests/life_regression.
text <- paste(readLines("../data/cases/life/regression-10000-rows-8-predictors-start-slopes-x1.01.Para_ML.json", warn = FALSE), collapse = "")
column <- function(key) {
  m <- regmatches(text, regexpr(paste0('"', key, '": \\[[^]]*\\]'), text))
  as.numeric(strsplit(sub(".*\\[", "", sub("\\]$", "", m)), ",")[[1]])
}
SA <- column("SA"); EA <- column("EA")
m <- regmatches(text, regexpr('"FA": \\[\\[.*\\]\\]', text))
rows <- regmatches(m, gregexpr("\\[[^][]*\\]", m))[[1]]
FA <- t(sapply(rows, function(r) as.numeric(strsplit(gsub("\\[|\\]", "", r), ",")[[1]])))
X <- FA[, 3:10]
lo <- ifelse(SA == 1e99, NA, SA); hi <- ifelse(EA == 1e99, NA, EA)
