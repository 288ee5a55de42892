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


def near_copy(n=50):
    # Covariates x1 and x2 = x1 + z 2^-20 (z = +-1): x2 keeps about 3e-8 of
    # its length apart from x1, far above its rounding. Sequential SS of x1
    # and of x2 after it, adjusted SS of x1 (exact least squares with the
    # constant, by Gram-Schmidt in fractions).
    x1 = [Fr((i * 37) % n + 1) for i in range(n)]
    z = [Fr(1 if (i * 7) % 3 == 0 else -1) for i in range(n)]
    x2 = [a + c * Fr(1, 2 ** 20) for a, c in zip(x1, z)]
    y = [Fr(3.0 + 0.5 * float(a) + 2 ** -18 * float(c) + ((i * 7919 + 13) % 101 - 50) / 1000)
         for i, (a, c) in enumerate(zip(x1, z))]

    def centred(v):
        m = sum(v) / n
        return [a - m for a in v]

    def dot(u, v):
        return sum(a * b for a, b in zip(u, v))

    def effects(cols):
        basis, out = [], []
        yc = centred(y)
        for c in cols:
            w = centred(c)
            for b in basis:
                w = [a - dot(w, b) / dot(b, b) * e for a, e in zip(w, b)]
            basis.append(w)
            out.append(dot(yc, w) ** 2 / dot(w, w))
        return out

    s1, s2 = effects([x1, x2])
    a1 = effects([x2, x1])[1]
    return s1, s2, a1


print("near copy: seq x1, seq x2, adj x1", " ".join("%.15g" % float(v) for v in near_copy()))
