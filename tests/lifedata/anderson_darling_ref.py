#!/usr/bin/env python3
"""Anderson-Darling cell of the fit summary (CalPara cell 9) in 50 digits.

The statistic is m times the integral over the segments of the fitted
probability scale cut at the fitted F of each plotting point, up to the fixed
end 0.999999999999 (as the double stores it), each segment
  -b + a - ln(1 - b) + ln(1 - a) + 2c (ln(1 - b) - ln(1 - a))
  + c^2 (ln b - ln(1 - b) - ln a + ln(1 - a))   (not for the first segment),
F formed in 50 digits from the stored times and parameters.

  anderson_darling_ref.py sets [kovex]   200 ordinary sets (every family and
        plotting-position method, complete and censored rows, fits a little
        off the rows): each set's 50-digit value, and with the path of the
        kovex command the largest relative difference of its answer
  anderson_darling_ref.py table          the sets of the suite's table
  anderson_darling_ref.py outliers       the exact integral with one point far
        out, formed from the upper tail
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import mpmath

mpmath.mp.dps = 50
MV = 1e99
END = 0.999999999999
DISTS = ["Weibull", "Smallest Extreme Value", "Exponential", "Normal", "Lognormal", "Logistic",
         "Loglogistic"]
METHODS = ["Median rank", "Kaplan-Meier", "Turnbull", "Herd-Johnson", "Modified Kaplan-Meier"]
LOG_TIME = {"Weibull", "Exponential", "Lognormal", "Loglogistic"}


def ordinary_set(s):
    """Set s: rows and a fit near them, by the rule the suite's table uses."""
    dist = DISTS[s % 7]
    method = METHODS[(s // 7) % 5]
    n = 5 + (s * 13) % 46
    sc = 0.5 + (s % 5) * 0.3
    loc = 3.0
    SA, EA, FA = [], [], []
    for i in range(1, n + 1):
        x = 0.5 + i * 0.6180339887498949 + s * 0.4142135623730951
        u = 0.01 + 0.98 * (x - math.floor(x))
        z = math.log(-math.log(1 - u)) if dist in ("Weibull", "Smallest Extreme Value",
                                                    "Exponential") else math.log(u / (1 - u))
        y = loc + (1 if dist == "Exponential" else sc) * z
        t = math.exp(y) if dist in LOG_TIME else y
        e = t
        if method == "Turnbull" and i % 4 == 0:
            e = t * 1.25 if dist in LOG_TIME else t + 0.25 * sc
        if s % 2 == 1 and i % 5 == 0:
            e = MV
        SA.append(t)
        EA.append(e)
        FA.append(1.0 + (i % 3 == 0) if method == "Turnbull" else 1.0)
    lf = loc + 0.1 * sc * ((s % 3) - 1)
    sf = sc * (1 + 0.1 * ((s % 4) - 1.5))
    if dist == "Weibull":
        p1, p2 = math.exp(lf), 1 / sf
    elif dist == "Exponential":
        p1, p2 = math.exp(lf), 0.0
    else:
        p1, p2 = lf, sf
    return dict(SA=SA, EA=EA, FA=FA, pMtd=method, dist=dist, Para1=p1, Para2=p2)


def positions(SA, EA, FA, method):
    """Plotted times and positions as the library forms them."""
    n = len(SA)
    rows = sorted(zip(SA, EA, FA), key=lambda r: r[1] if method == "Turnbull" else r[0])
    m = sum(1 for r in rows if r[1] != MV)
    total = sum(r[2] for r in rows)
    complete = m == n
    prev = incr = 0.0
    surv, cum, last = 1.0, 0.0, 0.0
    t, F = [], []
    k = 0
    for i, (sa, ea, fa) in enumerate(rows, start=1):
        if ea == MV:
            incr = 0.0
            continue
        if incr == 0:
            incr = (n + 1 - prev) / (n - i + 2)
        rank = prev + incr
        prev = rank
        dk = k + 1
        if method == "Median rank":
            pos = (rank - 0.3) / (n + 0.4)
        elif method == "Modified Kaplan-Meier":
            if complete:
                pos = (dk - 0.5) / n
            else:
                before = surv
                surv *= (n - i) / (n - i + 1)
                pos = 1 - (before + surv) / 2
        elif method == "Herd-Johnson":
            if complete:
                pos = dk / (n + 1)
            else:
                surv *= (n - i + 1) / (n - i + 2)
                pos = 1 - surv
        elif method == "Kaplan-Meier":
            if complete:
                pos = dk / n if dk < n else 1.0
            else:
                surv *= (n - i) / (n - i + 1)
                pos = 1 - surv
            if pos == 1:
                pos = last + 0.9 * (1 - last) if k > 0 else 0.0
        else:
            cum += fa
            pos = cum / total
        t.append(ea if method == "Turnbull" else sa)
        F.append(pos)
        last = pos
        k += 1
    if method == "Turnbull" and m > 0 and last == 1:
        t.pop()
        F.pop()
    return t, F


def tails(dist, t, p1, p2):
    """F, ln F and ln(1 - F) at t, ln(1 - F) from the survival function."""
    t, p1, p2 = mpmath.mpf(t), mpmath.mpf(p1), mpmath.mpf(p2)
    if dist in ("Weibull", "Smallest Extreme Value", "Exponential"):
        u = p2 * (mpmath.log(t) - mpmath.log(p1)) if dist == "Weibull" else \
            (t - p1) / p2 if dist == "Smallest Extreme Value" else mpmath.log(t) - mpmath.log(p1)
        F = -mpmath.expm1(-mpmath.exp(u))
        return F, mpmath.log(F), -mpmath.exp(u)
    if dist in ("Normal", "Lognormal"):
        z = ((mpmath.log(t) if dist == "Lognormal" else t) - p1) / p2
        F = mpmath.ncdf(z)
        return F, mpmath.log(F), mpmath.log(mpmath.ncdf(-z))
    z = ((mpmath.log(t) if dist == "Loglogistic" else t) - p1) / p2
    F = 1 / (1 + mpmath.exp(-z))
    return F, mpmath.log(F), -mpmath.log1p(mpmath.exp(z))


def statistic(req):
    """m times the sum over the segments; each segment's three groups
    gathered by their logarithms: (a - b) + c^2 (ln b - ln a)
    - (1 - c)^2 (ln(1 - b) - ln(1 - a)), the first (c = 0) -b - ln(1 - b)."""
    t, Fhat = positions(req["SA"], req["EA"], req["FA"], req["pMtd"])
    pts = [(tk, Fk) for tk, Fk in zip(t, Fhat) if tk != MV]
    if not pts:
        return None
    end = mpmath.mpf(END)
    a = (mpmath.mpf(0), None, mpmath.mpf(0))
    total, c = mpmath.mpf(0), mpmath.mpf(0)
    for k in range(len(pts) + 1):
        b = tails(req["dist"], pts[k][0], req["Para1"], req["Para2"]) if k < len(pts) \
            else (end, mpmath.log(end), mpmath.log(1 - end))
        total += (a[0] - b[0]) - (1 - c) ** 2 * (b[2] - a[2])
        if k > 0:
            total += c * c * (b[1] - a[1])
        a = b
        if k < len(pts):
            c = mpmath.mpf(pts[k][1])
    return len(pts) * total


def kovex_cell(kovex, req):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(req, f)
        name = f.name
    try:
        out = subprocess.run([kovex, "call", "kovex.yReliability", "CalPara", name],
                             capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(name)
    return json.loads(out)["args"]["Para"][8]


# No outlier, then one at 5, 7, 7.04 (just beyond the fixed end for the
# normal family), 9 and 12 scales.
OUTLIERS = [None, 5, 7, 7.04, 9, 12]


def outlier_set(dist, scales):
    """13 values of the standard form and one `scales` scales above it."""
    z = [-1.53, -1.02, -0.81, -0.55, -0.31, -0.12, 0.04, 0.22, 0.41, 0.63, 0.88, 1.21, 1.64]
    if scales is not None:
        z.append(scales)
    if dist in ("Lognormal", "Loglogistic"):
        t, p1, p2 = [math.exp(2 + v) for v in z], 2.0, 1.0
    elif dist == "Weibull":
        t, p1, p2 = [math.exp(v) * 100 for v in z], 100.0, 1.0
    else:
        t, p1, p2 = z, 0.0, 1.0
    return dict(SA=t, EA=t, FA=[1.0] * len(t), pMtd="Median rank", dist=dist, Para1=p1, Para2=p2)


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "table"
    if what == "sets":
        kovex = sys.argv[2] if len(sys.argv) > 2 else None
        worst = 0.0
        for s in range(200):
            req = ordinary_set(s)
            want = statistic(req)
            line = f"{s:3d} {req['dist']:24s} {req['pMtd']:22s} n={len(req['SA']):2d} " \
                   f"{mpmath.nstr(want, 17)}"
            if kovex:
                got = kovex_cell(kovex, req)
                rel = abs(got - want) / abs(want)
                worst = max(worst, float(rel))
                line += f"  kovex {got!r}  rel {float(rel):.2e}"
            print(line)
        if kovex:
            print(f"largest relative difference over 200 sets: {worst:.3e}")
    elif what == "table":
        for s in range(0, 200, 15):
            req = ordinary_set(s)
            print(f"{{{s}, {mpmath.nstr(statistic(req), 17)}}},  // {req['dist']}, {req['pMtd']}")
    elif what == "outliers":
        for dist in DISTS:
            if dist == "Exponential":
                continue
            row = [mpmath.nstr(statistic(outlier_set(dist, k)), 17) for k in OUTLIERS]
            print(f'{{"{dist}", {{{", ".join(row)}}}}},')

if __name__ == "__main__":
    main()
