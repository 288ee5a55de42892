# NumPy/SciPy timings on the data of order_statistics_bench.cpp (medians of 3 rounds).
import time, numpy as np
from scipy import stats
def t3(f):
    r = []
    for _ in range(3):
        t = time.perf_counter(); f(); r.append(time.perf_counter() - t)
    return sorted(r)[1] * 1000
def val(n):
    i = np.arange(1, n + 1, dtype=np.int64)
    return ((i * 7919) % 1000003) / 1000.0
for n in (10**6, 10**7):
    x = val(n)
    print("percentile", n, round(t3(lambda: np.percentile(x, [25, 50, 75])), 1), "ms")
x = val(10**6)
print("describe+percentile", round(t3(lambda: (stats.describe(x), np.percentile(x, [25, 50, 75]))), 1), "ms")
i = np.arange(1, 10**6 + 1, dtype=np.int64)
g5 = (i * 104729) % 5; g10 = (i * 104729) % 10
s5 = [x[g5 == k] for k in range(5)]; s10 = [x[g10 == k] for k in range(10)]
print("median_test", round(t3(lambda: stats.median_test(*s5)), 1), "ms")
print("levene", round(t3(lambda: stats.levene(*s10)), 1), "ms")
print("kruskal", round(t3(lambda: stats.kruskal(*s5)), 1), "ms")
print("histogram", round(t3(lambda: np.histogram(x, bins=21)), 1), "ms")
def design(n):
    i = np.arange(1, n + 1, dtype=np.int64)
    m = [7919, 104729, 1299709, 15485863, 179424673, 2038074743, 32452843, 49979687, 86028121]
    return np.column_stack([np.ones(n)] + [((i * mj) % 1000003) / 1000.0 for mj in m])
def response(X):
    i = np.arange(1, X.shape[0] + 1, dtype=np.int64)
    return X[:, 1:] @ (0.5 * np.arange(2, 11)) + ((i * 7919) % 1000) / 1000.0
def vif(X):
    out = []
    for j in range(1, X.shape[1]):
        others = np.delete(X, j, axis=1)
        b, *_ = np.linalg.lstsq(others, X[:, j], rcond=None)
        r = X[:, j] - others @ b
        r2 = 1 - r @ r / ((X[:, j] - X[:, j].mean()) ** 2).sum()
        out.append(1 / (1 - r2))
    return out
X5 = design(10**5)
print("vif (lstsq per column, as statsmodels)", round(t3(lambda: vif(X5)), 1), "ms")
X6 = design(10**6); y6 = response(X6)
print("lstsq 1e6 x 10", round(t3(lambda: np.linalg.lstsq(X6, y6, rcond=None)), 1), "ms")
print("boxcox (lambda by Brent)", round(t3(lambda: stats.boxcox(x)), 1), "ms")
print("boxcox_llf, one lambda", round(t3(lambda: stats.boxcox_llf(1.5, x)), 2), "ms")
# The kovex calls take text labels; the SciPy calls above take the groups
# already split. Splitting by text labels first:
lab5 = np.array(["G" + str(k) for k in g5]); lab10 = np.array(["G" + str(k) for k in g10])
def split(labels):
    u, inv = np.unique(labels, return_inverse=True)
    return [x[inv == k] for k in range(len(u))]
print("median_test with splitting by labels", round(t3(lambda: stats.median_test(*split(lab5))), 1), "ms")
print("levene with splitting by labels", round(t3(lambda: stats.levene(*split(lab10))), 1), "ms")
print("kruskal with splitting by labels", round(t3(lambda: stats.kruskal(*split(lab5))), 1), "ms")
