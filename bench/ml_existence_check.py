#!/usr/bin/env python3
"""Runs the calls of bench/ml_existence_check.R through `kovex call` and
compares: a table where no estimate exists, "Cannot Find solution" where one
exists, estimates against survreg's (coefficients in units of the location's
scale, the shape or scale relative) and standard errors (relative).

    python3 bench/ml_existence_check.py CASES.jsonl build/kovex
"""
import json
import math
import subprocess
import sys
import tempfile
import time

MV = 1e99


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


def main():
    cases = [json.loads(l) for l in open(sys.argv[1])]
    kovex = sys.argv[2]
    tables_none = false_none = 0
    worst_est = worst_se = 0.0
    where_est = where_se = ""
    counts = {}
    slowest = 0.0
    unsure = [0, 0]
    for i, c in enumerate(cases):
        out, dt = call(kovex, c["member"], c["request"])
        slowest = max(slowest, dt)
        key = (c["member"], c["kind"], c["expect"])
        counts[key] = counts.get(key, 0) + 1
        what = f"#{i} {c['member']} {c['kind']} {c['request'].get('dist', c['request'].get('Distribution'))}"
        if "error" in out:
            print("error", out["error"], what)
            continue
        got = table(c["member"], out["args"])
        gave_up = "Cannot Find solution" in out.get("messages", [])
        if c["expect"] == "unsure":
            unsure[got is None] += 1
            if got is not None:
                print("survreg found none, a table:", what, got[0][:3])
            continue
        if c["expect"] == "none":
            if got is not None:
                tables_none += 1
                print("table where none exists:", what, got[0][:3])
            continue
        if got is None or gave_up and c["member"] == "ParaAnalysis":
            false_none += 1
            print("no fit where one exists:", what, out.get("messages"))
            continue
        est, se = got
        ref = c["ref"]
        s = ref["scale"]
        dist = c["request"].get("dist", c["request"].get("Distribution"))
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
            if d > worst_est:
                worst_est, where_est = d, f"{what} entry {k}: {g} vs {r}"
        for k, (g, r) in enumerate(zip(se, ref["se"])):
            if r is None or r >= MV or g is None or g >= MV:
                continue
            d = abs(g - r) / r
            if d > worst_se:
                worst_se, where_se = d, f"{what} entry {k}: {g} vs {r}"
    print("calls per kind:")
    for k in sorted(counts):
        print("  ", k, counts[k])
    print("tables where no estimate exists:", tables_none)
    print("no fit where an estimate exists:", false_none)
    print(f"survreg without a fit: {unsure[1]} without a table, {unsure[0]} with one")
    print(f"worst estimate: {worst_est:.3g} ({where_est})")
    print(f"worst standard error: {worst_se:.3g} ({where_se})")
    print(f"slowest call: {slowest:.2f} s")


if __name__ == "__main__":
    main()
