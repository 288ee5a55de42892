# The rows of a life-data request file under tests/data/cases/life: SA, EA
# and the predictors (XA columns 3 on), for the reference scripts beside it.
case <- function(name) {
  text <- paste(readLines(file.path("tests/data/cases/life", name), warn = FALSE), collapse = "")
  field <- function(key) {
    m <- regmatches(text, regexpr(paste0('"', key, '": \\[[^]]*\\]'), text))
    as.numeric(strsplit(gsub(".*\\[|\\]", "", m), ",")[[1]])
  }
  xa <- regmatches(text, regexpr('"XA": \\[\\[.*?\\]\\]', text))
  rows <- regmatches(xa, gregexpr("\\[[^][]*\\]", xa))[[1]]
  X <- t(sapply(rows, function(r) as.numeric(strsplit(gsub("\\[|\\]", "", r), ",")[[1]])))
  list(SA = field("SA"), EA = field("EA"), X = unname(X[, 3:6]))
}
