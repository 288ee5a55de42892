#!/usr/bin/env python3
"""Runs the calls of bench/ml_existence_check.R through `kovex call` and
compares: a table where no estimate exists or where a row of weight 0
cannot be formed (a weight of 0 removes only a term that can be formed),
"Cannot Find solution" or an error where an estimate exists, a fit short of the maximum (its log-likelihood below
that of survreg's estimates on the same rows), a residual analysis not
written beside a fitted model, estimates against survreg's
(coefficients in units of the location's scale, the shape or scale relative)
and standard errors (relative), a point further than 1e-3 of the reference's
standard error from its maximum in any parameter, and an accelerated test's
level that lost its own fit where that level's maximum exists. `Para_ML`
calls (restarts near a maximum) are judged by the last two alone. Every
failure is listed with its kind; the counts per kind close the report.

    python3 bench/ml_existence_check.py CASES.jsonl PATH/TO/kovex
"""
import json
import math
import subprocess
import sys
import tempfile
import time

MV = 1e99
LOG_FAMILIES = ("Weibull", "Exponential", "Lognormal", "Loglogistic")
# A fit this far below the reference's log-likelihood is short of the
# maximum (the rounding of rows at 1e9 moves it by about 1e-6).
SHORT = 1e-5
# Estimates (in units of the location's scale) and standard errors
# (relative) further than these from survreg's are counted and listed.
EST_OFF = 1e-5
SE_OFF = 1e-3
# A point further than this share of the reference's standard error from the
# maximum (in any parameter) is no maximum.
IN_SE = 1e-3


def call(kovex, member, request):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(request, f)
        name = f.name
    t0 = time.time()
    p = subprocess.run([kovex, "call", "kovex.yReliability", member, name],
                       capture_output=True, text=True)
    return json.loads(p.stdout), time.time() - t0


def table(member, args):
    """Estimates and standard errors in the reference's layout, or None."""
    if member == "Para_ML":
        P = args.get("P")
        return None if P is None else (P, [None] * len(P))
    if member == "ParaAnalysis":
        P, para = args.get("P"), args.get("Para")
        if para is None or P is None:
            return None
        v1, v2 = args.get("var1"), args.get("var2")
        se = [math.sqrt(v) if v is not None and 0 <= v < MV else None for v in (v1, v2)]
        return P, se[:len(P)]
    reg = args.get("regtable")
    if reg is None:
        return None
    return [row[0] for row in reg], [row[1] for row in reg]


# Standard distributions of the three families on the model's scale:
# ln f, ln F and ln(1 - F).
def log_tails(dist, z):
    if dist in ("Weibull", "Exponential", "Smallest Extreme Value"):
        ez = math.exp(min(z, 700))
        return z - ez, math.log(-math.expm1(-ez)) if ez > 0 else z, -ez
    if dist in ("Normal", "Lognormal"):
        def log_upper(x):
            if x < 30:
                return math.log(0.5 * math.erfc(x / math.sqrt(2)))
            return -x * x / 2 - math.log(x * math.sqrt(2 * math.pi)) + math.log1p(-1 / (x * x))
        return -z * z / 2 - 0.5 * math.log(2 * math.pi), log_upper(-z), log_upper(z)
    a = abs(z)
    lf = -a - 2 * math.log1p(math.exp(-a))
    return lf, -math.log1p(math.exp(-z)) if z > -700 else z, -math.log1p(math.exp(z)) if z < 700 else -z


def log_likelihood(member, request, est):
    """The log-likelihood of estimates in the reference's layout, or None."""
    dist = request.get("dist", request.get("Distribution"))
    log_t = dist in LOG_FAMILIES
    try:
        if member == "ParaAnalysis":
            sa, ea, w = request["SA0"], request["EA0"], request["FA0"]
            if dist in ("Weibull", "Exponential"):
                loc, sigma = math.log(est[0]), (1 / est[1] if dist == "Weibull" else 1)
            else:
                loc, sigma = est[0], est[1]
            mus = [loc] * len(sa)
        else:
            p1, b = est[0], est[1:]
            sigma = 1 / p1 if dist == "Weibull" else 1 if dist == "Exponential" else p1
            if member == "LDROutput":
                sa, ea = request["SA"], request["EA"]
                w = [row[0] for row in request["XA"]]
                design = [row[1:] for row in request["XA"]]
            else:
                sa, ea, w = request["SA"], request["EA"], request["FA"]
                design = [[1, a] for a in request["AA"]]
            mus = [sum(x * c for x, c in zip(row, b)) for row in design]
        if not sigma > 0:
            return None
        total = 0.0
        for s, e, wt, mu in zip(sa, ea, w, mus):
            if wt == 0:
                continue
            y = lambda t: math.log(t) if log_t else t
            if s == e:
                lf, _, _ = log_tails(dist, (y(s) - mu) / sigma)
                term = lf - math.log(sigma) - (math.log(s) if log_t else 0)
            elif e == MV:  # running from s (from 0 on a log scale: no information)
                term = 0 if log_t and s == 0 else log_tails(dist, (y(s) - mu) / sigma)[2]
            elif s == MV or (log_t and s == 0):
                term = log_tails(dist, (y(e) - mu) / sigma)[1]
            else:
                zl, zu = (y(s) - mu) / sigma, (y(e) - mu) / sigma
                if zl > 0:
                    m = math.exp(log_tails(dist, zl)[2]) - math.exp(log_tails(dist, zu)[2])
                else:
                    m = math.exp(log_tails(dist, zu)[1]) - math.exp(log_tails(dist, zl)[1])
                term = math.log(m) if m > 0 else -math.inf
            total += wt * term
        return total
    except (ValueError, OverflowError, ZeroDivisionError, TypeError):
        return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cases = [json.loads(l) for l in open(sys.argv[1])]
    kovex = sys.argv[2]
    worst_est = worst_se = 0.0
    where_est = where_se = ""
    counts = {}
    failures = {}  # (failure, kind) -> count
    slowest = 0.0
    unsure = [0, 0]
    refused = [0, 0]  # calls with a row of weight 0 the model cannot form: table, refused
    off = [0, 0]  # estimates, standard errors beyond EST_OFF, SE_OFF

    def fail(what, kind, line):
        failures[(what, kind)] = failures.get((what, kind), 0) + 1
        print(f"{what}: {line}")

    for i, c in enumerate(cases):
        out, dt = call(kovex, c["member"], c["request"])
        slowest = max(slowest, dt)
        kind = c["kind"]
        key = (c["member"], kind, c["expect"])
        counts[key] = counts.get(key, 0) + 1
        dist = c["request"].get("dist", c["request"].get("Distribution"))
        what = f"#{i} {c['member']} {kind} {dist}"
        got = None if "error" in out else table(c["member"], out["args"])
        gave_up = "Cannot Find solution" in out.get("messages", [])
        if c["expect"] == "unsure":
            unsure[got is None] += 1
            if got is not None:
                print("survreg found none, a table:", what, got[0][:3])
            continue
        if c["expect"] == "fails":  # a row of weight 0 the model cannot form
            refused[got is None] += 1
            if got is not None:
                fail("table beside a row the model cannot form", kind, f"{what} {got[0][:3]}")
            continue
        if c["expect"] == "none":
            if got is not None:
                fail("table where no estimate exists", kind, f"{what} {got[0][:3]}")
            continue
        if "error" in out:
            fail("error where an estimate exists", kind,
                 f"{what} {out['error'].get('number')} {out['error'].get('description', '')}")
            continue
        for k, ok in enumerate(c.get("levels", [])):
            idvl = out["args"].get("idvl")
            if ok and (idvl is None or idvl[k][1] >= MV):
                fail("level's own fit lost where its maximum exists", kind, f"{what} level {k + 1}")
        if got is None or gave_up and c["member"] == "ParaAnalysis":
            fail("Cannot Find solution where an estimate exists", kind,
                 f"{what} {out.get('messages')}")
            continue
        est, se = got
        ref = c["ref"]
        if ref is not None:
            far = [(k, g, r, rs) for k, (g, r, rs) in enumerate(zip(est, ref["est"], ref["se"]))
                   if r is not None and r < MV and rs is not None and rs > 0 and rs < MV and
                   abs(g - r) > IN_SE * rs]
            if far:
                k, g, r, rs = max(far, key=lambda e: abs(e[1] - e[2]) / e[3])
                fail(f"point further than {IN_SE:g} SE from the maximum", kind,
                     f"{what} entry {k}: {g!r} vs {r!r}, {abs(g - r) / rs:.3g} SE")
        if c["member"] == "Para_ML":
            continue
        # Beside a fitted model each residual analysis has its estimate too
        # (a left-censored residual far out beside ordinary ones among them).
        if c["member"] != "ParaAnalysis":
            for name in ("SResitable", "CSResitable"):
                if out["args"].get(name) is None and name not in c.get("unwritten", []):
                    fail("residual analysis not written beside a fitted model", kind, f"{what} {name}")
        if ref is None:  # an estimate exists, survreg did not settle it
            continue
        ll_got = log_likelihood(c["member"], c["request"], est)
        ll_ref = log_likelihood(c["member"], c["request"], ref["est"])
        if ll_ref is not None and (ll_got is None or ll_ref - ll_got > SHORT):
            fail("fit short of the maximum", kind,
                 f"{what} log-likelihood {ll_got} against {ll_ref}: {est[:3]} vs {ref['est'][:3]}")
        s = ref["scale"]
        for k, (g, r) in enumerate(zip(est, ref["est"])):
            if r >= MV:
                continue
            first = k == 0 and c["member"] != "ParaAnalysis"
            positive = first or (c["member"] == "ParaAnalysis" and (k == 1 or dist in ("Weibull", "Exponential")))
            if positive:
                d = abs(math.log(g / r)) if g > 0 and r > 0 else float("inf")
                if c["member"] == "ParaAnalysis" and k == 0 and dist in ("Weibull", "Exponential"):
                    d /= s  # ln of the Weibull scale or the mean, in units of sigma
            else:
                d = abs(g - r) / s
            if d > EST_OFF:
                off[0] += 1
                print(f"estimate off survreg's by {d:.3g}: {what} entry {k}: {g} vs {r}")
            if d > worst_est:
                worst_est, where_est = d, f"{what} entry {k}: {g} vs {r}"
        for k, (g, r) in enumerate(zip(se, ref["se"])):
            if r is None or r >= MV or not r > 0 or g is None or g >= MV:
                continue
            d = abs(g - r) / r
            if d > SE_OFF:
                off[1] += 1
                print(f"standard error off survreg's by {d:.3g}: {what} entry {k}: {g} vs {r}")
            if d > worst_se:
                worst_se, where_se = d, f"{what} entry {k}: {g} vs {r}"
    print("calls per kind:")
    for k in sorted(counts):
        print("  ", k, counts[k])
    print("failures by kind:" if failures else "failures: none")
    for k in sorted(failures):
        print("  ", k, failures[k])
    for what in ("table where no estimate exists", "table beside a row the model cannot form", "Cannot Find solution where an estimate exists",
                 "error where an estimate exists", "fit short of the maximum",
                 f"point further than {IN_SE:g} SE from the maximum",
                 "level's own fit lost where its maximum exists",
                 "residual analysis not written beside a fitted model"):
        print(f"{what}: {sum(v for (w, _), v in failures.items() if w == what)}")
    print(f"survreg without a fit: {unsure[1]} without a table, {unsure[0]} with one")
    print(f"a row of weight 0 the model cannot form: {refused[1]} refused, {refused[0]} with a table")
    print(f"estimates off survreg's by more than {EST_OFF:g}: {off[0]}; "
          f"standard errors off by more than {SE_OFF:g}: {off[1]}")
    print(f"worst estimate: {worst_est:.3g} ({where_est})")
    print(f"worst standard error: {worst_se:.3g} ({where_se})")
    print(f"slowest call: {slowest:.2f} s")


if __name__ == "__main__":
    main()
