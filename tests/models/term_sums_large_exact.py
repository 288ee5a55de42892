# Exact sums of squares (rational arithmetic on the stored doubles) of the
# 10^6-row cases of term_sums_large_test.cpp (as term_sums_large_ref.R builds
# them): the small term's SS, SSE, and F; R's pf gives p from F
# (term_sums_large_ref.R prints R's own anova beside).
from fractions import Fraction as Q

n = 10**6
for interaction in (False, True):
    s0 = sa = sb = sab = Q(0)
    ys = []
    for i in range(n):
        a = -1 if i % 2 == 0 else 1
        b = -1 if (i // 2) % 2 == 0 else 1
        q = (i * 7919 + 13) % 1999 - 999
        small = a * b if interaction else b
        k = round(0.03 * small + 10 * q / 577)
        y = Q((a * 1e7 + k) / 1e4)
        ys.append((y, a, b))
        s0 += y
        sa += a * y
        sb += b * y
        sab += a * b * y
    m, ca, cb, cab = s0 / n, sa / n, sb / n, (sab / n if interaction else Q(0))
    sse = sum((y - m - ca * a - cb * b - cab * a * b) ** 2 for y, a, b in ys)
    ss = n * (cab if interaction else cb) ** 2
    dfe = n - (4 if interaction else 3)
    print("interaction" if interaction else "B", "SS %.15g SSE %.15g F %.15g" %
          (float(ss), float(sse), float(ss / (sse / dfe))))
