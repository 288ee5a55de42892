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
