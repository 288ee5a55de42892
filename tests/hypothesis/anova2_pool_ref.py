#!/usr/bin/env python3
"""Pooling of the two-way interaction over random decimal tables.

Draws balanced tables (2 to 8 levels per factor, 1 to 5 rows per cell) of
decimals of up to 12 significant digits, in units 1e-12 to 1e12 and at
offsets up to 1e9 units from 0, whose cell means are additive in decimal
arithmetic; and the same tables with one response moved by 1e-9 (or 1e-6, or
1e-3) of its value (a response at least 1e-4 of the largest in size: a
smaller one moves less than the rounding of the largest can). Runs
`kovex call kovex.yANOVA2 TwoANOVAOutput` with Additive false on each and
checks that the interaction is pooled (DF int 1E+99) exactly on the additive
tables. The additivity is checked here on the decimals themselves (exact
rational arithmetic).

    python3 tests/hypothesis/anova2_pool_ref.py [build/kovex] [tables] [seed]
"""
import json
import os
import random
import subprocess
import sys
import tempfile
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60


def draw(rng):
    k1, k2, r = rng.randint(2, 8), rng.randint(2, 8), rng.randint(1, 5)
    u = rng.randint(-12, 12)  # the unit, 10^u
    digits = rng.randint(3, 12)  # significant digits of every response
    spread = rng.randint(2, digits)  # of which those that vary
    # The offset in units: 0, or a number of `digits` digits whose last
    # `spread` are 0 (up to 1e9 and more units from 0).
    top = 10 ** digits
    base = 0 if spread == digits or rng.random() < 0.2 else \
        rng.randrange(top // 10 + 10 ** spread, top - 10 ** spread, 10 ** spread) * rng.choice([1, -1])
    q = 10 ** spread // 8
    alpha = [rng.randint(-q, q) for _ in range(k1)]
    beta = [rng.randint(-q, q) for _ in range(k2)]
    rows = []
    for a in range(k1):
        for b in range(k2):
            eps = [rng.randint(-q // 2, q // 2) for _ in range(r - 1)]
            eps.append(-sum(eps))  # cell sums additive
            for e in eps:
                w = base + alpha[a] + beta[b] + e
                if base:  # keep every response at `digits` digits
                    assert top // 10 <= abs(w) < top
                rows.append((a, b, Decimal(w).scaleb(u)))
    rng.shuffle(rows)
    return k1, k2, r, u, digits, base, rows


def interaction_zero(k1, k2, rows):
    s = {}
    for a, b, y in rows:
        s[a, b] = s.get((a, b), Fraction(0)) + Fraction(y)
    return all(s[a, b] - s[a, 0] - s[0, b] + s[0, 0] == 0
               for a in range(1, k1) for b in range(1, k2))


def call(kovex, rows):
    req = {"dy": None, "dx1": ["a%d" % a for a, _, _ in rows],
           "dx2": ["b%d" % b for _, b, _ in rows], "Additive": False,
           "dCLevel": 0.95, "ErrorCode": ""}
    text = json.dumps(req).replace(
        '"dy": null', '"dy": [' + ", ".join(str(y) for _, _, y in rows) + "]")
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        f.write(text)
    try:
        out = subprocess.run([kovex, "call", "kovex.yANOVA2", "TwoANOVAOutput", f.name],
                             capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(f.name)
    answer = json.loads(out)
    assert answer["args"]["ErrorCode"] == "", answer
    return answer["args"]["TANVValue"][2] == 1e99


def main():
    kovex = sys.argv[1] if len(sys.argv) > 1 else "build/kovex"
    tables = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 93)
    wrong = 0
    for t in range(tables):
        k1, k2, r, u, digits, base, rows = draw(rng)
        assert interaction_zero(k1, k2, rows)
        name = "%d x %d x %d, unit 1e%d, %d digits, offset %d units" % (
            k1, k2, r, u, digits, base)
        if not call(kovex, rows):
            wrong += 1
            print("additive, not pooled:", name)
        big = max(abs(y) for _, _, y in rows)
        movable = [i for i, (_, _, y) in enumerate(rows) if abs(y) >= big * Decimal("1e-4")]
        j = rng.choice(movable)
        f = Decimal(rng.choice(["1e-9", "1e-6", "1e-3"])) * rng.choice([1, -1])
        moved = list(rows)
        a, b, y = moved[j]
        moved[j] = (a, b, y + y * f)
        assert not interaction_zero(k1, k2, moved)
        if call(kovex, moved):
            wrong += 1
            print("moved by %s of row %d, pooled: %s" % (f, j + 1, name))
    print("%d tables, %d wrong" % (tables, wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
