# Expected designs for doe_generate_test.cpp and design_table_test.cpp, built
# independently of the library: sign matrices in standard order from the base
# factors and generators, blocks from the block words, Plackett-Burman
# matrices from their generating rows.  Run: Rscript doe_generate_ref.R

base_matrix <- function(p) {
  runs <- 0:(2^p - 1)
  sapply(seq_len(p), function(j) ifelse(bitwAnd(runs, 2^(j - 1)) > 0, 1, -1))
}
letters15 <- c("A", "B", "C", "D", "E", "F", "G", "H", "J", "K", "L", "M", "N", "O", "P")
word_col <- function(X, w) {
  idx <- match(strsplit(w, "")[[1]], letters15)
  apply(X[, idx, drop = FALSE], 1, prod)
}
design <- function(p, gens) {
  X <- base_matrix(p)
  for (g in gens) X <- cbind(X, word_col(X, g))
  colnames(X) <- letters15[seq_len(ncol(X))]
  X
}
run_order <- function(X, words) {
  blk <- 1 + Reduce(`+`, lapply(seq_along(words), function(i)
    ifelse(word_col(X, words[i]) > 0, 2^(i - 1), 0)))
  order(blk, seq_len(nrow(X)))
}

cat("3 factors, b = 2 (AB, AC):", run_order(design(3, character()), c("AB", "AC")), "\n")
cat("2 factors, b = 1 (AB):", run_order(design(2, character()), "AB"), "\n")
o <- run_order(design(6, character()), c("AB", "BC", "CD", "DE", "EF"))
cat("6 factors design 4, b = 5, block 1:", o[1:2], "\n")
cat("3 factors design 2, b = 1 (ABC):", run_order(design(3, character()), "ABC"), "\n")

# 4 factors design 1 (D = ABC), Replicate 2, Block 4, Center 1: each replicate
# split by AB; C is a text factor (two centre rows per block, Lo then Hi).
X <- design(3, "ABC")
o <- run_order(X, "AB")
cat("4 factors design 1, b = 1 (AB):", o, "\n")
cat("D in block 1:", X[o[1:4], "D"], "\n")
cat("centre of 0.1 and 0.2:", format((0.1 + 0.2) / 2, digits = 15), "\n")

# Plackett-Burman: cyclic designs and X'X = N I for every size.
gen <- list(
  "12" = "++-+++---+-", "16" = "++++-+-++--+---", "20" = "++--++++-+-+----++-",
  "24" = "+++++-+-++--++--+-+----", "32" = "----+-+-+++-++---+++++--++-+--+",
  "36" = "-+-+++---+++++-+++--+----+-+-++--+-",
  "44" = "++--+-+--+++-+++++---+-+++-----+---++-+-++-",
  "48" = "+++++-++++--+-+-+++--+--++-++---+-+-++----+----")
cyclic <- function(s) {
  g <- ifelse(strsplit(s, "")[[1]] == "+", 1, -1)
  m <- length(g)
  X <- outer(1:m, 1:m, function(i, j) g[((i - j) %% m) + 1])
  rbind(X, rep(-1, m))
}
for (n in names(gen)) {
  X <- cyclic(gen[[n]])
  cat(n, "runs orthogonal:", all(crossprod(X) == as.numeric(n) * diag(ncol(X))), "\n")
}
X12 <- cyclic(gen[["12"]])
cat("12 runs, column 1:", X12[, 1], "\n12 runs, row 1:", X12[1, ], "\n")
W <- cyclic(gen[["20"]])
X40 <- rbind(cbind(W, 1, W), cbind(W, -1, -W))
cat("40 runs orthogonal:", all(crossprod(X40) == 40 * diag(39)), "\n")
