# Exact sums of squares of the large balanced data of glm_accuracy_test.cpp
# and doe_accuracy_test.cpp, in rational arithmetic on the data as doubles
# (R's lm, glm_accuracy_ref.R, agrees to about 1e-9 of these).
from fractions import Fraction as Fr


def glm(n):
    # y = 10000 + 1000 a + 0.02 b + e: B's sum of squares after A (the design
    # is balanced, so it is also B's adjusted sum of squares).
    s = {-1: Fr(0), 1: Fr(0)}
    for i in range(n):
        a = -1.0 if i % 2 == 0 else 1.0
        b = -1 if (i // 2) % 2 == 0 else 1
        e = float((i * 7919 + 13) % 1999 - 999) / 577
        s[b] += Fr(10000 + 1000 * a + 0.02 * b + e)
    m = (s[-1] + s[1]) / n
    return sum(n // 2 * (s[b] / (n // 2) - m) ** 2 for b in (-1, 1))


def doe(n=16000):
    # The 2^3 replicated: the sum of squares of AB, AC and BC together is
    # n times the sum of the squared coefficients (orthogonal +-1 columns).
    t = {"AB": Fr(0), "AC": Fr(0), "BC": Fr(0)}
    for i in range(n):
        a = 1 if i % 2 else -1
        b = 1 if i // 2 % 2 else -1
        c = 1 if i // 4 % 2 else -1
        e = float((i * 7919 + 13) % 1999 - 999) / 577
        y = Fr(1e5 + 10 * a + 5 * b + 3 * c + 0.04 * a * b + e)
        t["AB"] += a * b * y
        t["AC"] += a * c * y
        t["BC"] += b * c * y
    return sum(v * v for v in t.values()) / n


for n in (20000, 100000, 1000000):
    print("GLM n", n, "B SS %.15g" % float(glm(n)))
print("DOE 2-way SS %.15g" % float(doe()))
