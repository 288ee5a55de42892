# References of plateau_rounding_test.cpp: current-status designs of two
# inspections, a relative spacing s apart, each of N units. Plain: N/2 found
# failed at the first and N/2 + 1 at the second; the maximum sets each F to
# its fraction and beats the plateau of an infinite scale (every F the
# pooled fraction) by about 1/N against a sum of size 1.4 N, so the gain in
# units of DBL_EPSILON times that size falls from billions (N = 1e3) to
# below 1 (N = 1e8) in every family. Accelerated (Arrhenius at 60, 80 and
# 100 C, first inspections at 4000, 2000 and 1000): N/2 and 0.65 N found
# failed per level; the levels' times are no line in the stress, so the
# maximum lies near the plateau and its gain falls with s^2 (556 units at
# s = 1e-7 in the Lognormal, below 1 at 1e-9), whatever N. Found in 60 digits by Newton's
# method on the binary form (columns ln t or t, 1, and the transformed
# stress of an accelerated model), from exact scores and curvatures.
# Prints per design: layout, family, s, N, the gain's units, the maximum in
# the caller's parameters (plain: eta, shape for the Weibull, else mu,
# sigma; accelerated: shape or sigma, b0, b1) and its log-likelihood.
import mpmath as mp

mp.mp.dps = 60
EPS = mp.mpf(2) ** -52
LOG_FAMILIES = ("Weibull", "Lognormal", "Loglogistic")


def kind(dist):
    if dist in ("Weibull", "Smallest Extreme Value"):
        return 0
    return 1 if dist in ("Normal", "Lognormal") else 2


def terms(k, side, z):
    """ln P, its first and second derivatives in z."""
    if k == 1:
        if side > 0:
            F = mp.ncdf(z)
            s = mp.npdf(z) / F
            return mp.log(F), s, -s * (z + s)
        S = mp.ncdf(-z)
        m = mp.npdf(z) / S
        return mp.log(S), -m, -m * (m - z)
    if k == 2:
        F = 1 / (1 + mp.exp(-z))
        S = 1 - F
        return (mp.log(F), S, -F * S) if side > 0 else (mp.log(S), -F, -F * S)
    u = mp.exp(z)
    if side < 0:
        return -u, -u, -u
    em = mp.expm1(u)
    s = u / em
    ds_du = (em - u * mp.exp(u)) / em ** 2
    return mp.log(-mp.expm1(-u)), s, u * ds_du


def loglik(rows, k, g):
    return mp.fsum(w * terms(k, side, mp.fsum(a * b for a, b in zip(x, g)))[0]
                   for side, w, x in rows)


def maximum(rows, k, p):
    g = [mp.mpf(0)] * p
    for _ in range(400):
        f0 = loglik(rows, k, g)
        grad = [mp.mpf(0)] * p
        H = mp.matrix(p, p)
        for side, w, x in rows:
            z = mp.fsum(a * b for a, b in zip(x, g))
            _, d1, d2 = terms(k, side, z)
            for j in range(p):
                grad[j] += w * d1 * x[j]
                for l in range(p):
                    H[j, l] -= w * d2 * x[j] * x[l]
        step = mp.lu_solve(H, mp.matrix(grad))
        dec = mp.fsum(step[j] * grad[j] for j in range(p))
        t = mp.mpf(1)
        while True:
            q = [g[j] + t * step[j] for j in range(p)]
            if loglik(rows, k, q) >= f0 or t < mp.mpf(10) ** -40:
                break
            t /= 2
        g = q
        if dec < mp.mpf(10) ** -50:
            return g, loglik(rows, k, g)
    raise RuntimeError("no maximum")


def design(dist, layout, s, N):
    """Merged rows (side, weight, (y, 1[, x]))."""
    levels = [(60, 4000.0), (80, 2000.0), (100, 1000.0)] if layout == "alt" else [(None, 1000.0)]
    rows = []
    for T, t1 in levels:
        t2 = t1 * (1 + s)  # in double, as the request holds it
        second = N // 2 + 1 if T is None else N * 13 // 20
        for t, failed in ((t1, N // 2), (t2, second)):
            y = mp.log(mp.mpf(t)) if dist in LOG_FAMILIES else mp.mpf(t)
            x = [y, mp.mpf(1)]
            if T is not None:
                x.append(mp.mpf(11604.83 / (T + 273.16)))
            rows.append((1, mp.mpf(failed), x))
            rows.append((-1, mp.mpf(N - failed), x))
    return rows


def reference(dist, layout, s, N):
    k = kind(dist)
    rows = design(dist, layout, s, N)
    # Centred, scaled time column for Newton's sake.
    ys = [x[0] for _, _, x in rows]
    y0 = mp.fsum(ys) / len(ys)
    u = mp.sqrt(mp.fsum((y - y0) ** 2 for y in ys) / len(ys))
    work = [(sd, w, [(x[0] - y0) / u] + x[1:]) for sd, w, x in rows]
    p = len(work[0][2])
    g, top = maximum(work, k, p)
    _, plateau = maximum([(sd, w, x[1:]) for sd, w, x in work], k, p - 1)
    size = -top
    units = (top - plateau) / (EPS * size)
    a = g[0] / u  # 1 / sigma
    c = [g[1] - g[0] * y0 / u] + g[2:]
    beta = [-v / a for v in c]
    if layout == "alt":
        P = [a if dist == "Weibull" else 1 / a] + beta
    else:
        P = [mp.exp(beta[0]), a] if dist == "Weibull" else [beta[0], 1 / a]
    return units, P, top


if __name__ == "__main__":
    grid = {"plain": ((1e-9, 1e-6, 1e-3), (10 ** 3, 10 ** 6, 10 ** 7, 3 * 10 ** 7, 10 ** 8)),
            "alt": ((1e-9, 1e-8, 3e-8, 1e-7, 1e-5, 1e-3), (10 ** 3, 10 ** 6, 10 ** 8))}
    for layout in ("plain", "alt"):
        for dist in ("Weibull", "Lognormal", "Loglogistic", "Normal", "Logistic",
                     "Smallest Extreme Value"):
            for s in grid[layout][0]:
                for N in grid[layout][1]:
                    units, P, top = reference(dist, layout, s, N)
                    # kBeyond: a parameter beyond the range of a double.
                    shown = [mp.nstr(v, 17) if abs(v) < mp.mpf("1e308") else "kBeyond" for v in P]
                    print('{"%s", "%s", %.0e, %.0e, %s, {%s}, %s},' % (
                        layout, dist, s, N, mp.nstr(units, 6), ", ".join(shown),
                        mp.nstr(top, 20)))
