# Exact sums of squares of the two-way analysis of variance (rational
# arithmetic on the stored doubles) for anova2_accuracy_test.cpp: the case
# file twoanova-2400-rows-near-1e6, as it is and with 99e6 added to every
# response (the sum formed in double, as the test forms it).
import json
import pathlib
from fractions import Fraction as Q

here = pathlib.Path(__file__).resolve().parents[1]
case = json.loads((here / "data/cases/least-squares/twoanova-2400-rows-near-1e6.TwoANOVAOutput.json")
                  .read_text())


def sums(y, f1, f2):
    n = len(y)
    y = [Q(v) for v in y]
    l1, l2 = sorted(set(f1)), sorted(set(f2))
    m = sum(y) / n
    g = lambda keys: {k: [] for k in keys}
    a, b, c = g(l1), g(l2), {}
    for v, p, q in zip(y, f1, f2):
        a[p].append(v)
        b[q].append(v)
        c.setdefault((p, q), []).append(v)
    mean = lambda v: sum(v) / len(v)
    ma = {k: mean(v) for k, v in a.items()}
    mb = {k: mean(v) for k, v in b.items()}
    mc = {k: mean(v) for k, v in c.items()}
    ss1 = sum(len(v) * (ma[k] - m) ** 2 for k, v in a.items())
    ss2 = sum(len(v) * (mb[k] - m) ** 2 for k, v in b.items())
    ssi = sum(len(v) * (mc[k] - ma[k[0]] - mb[k[1]] + m) ** 2 for k, v in c.items())
    sse = sum((v - mc[(p, q)]) ** 2 for v, p, q in zip(y, f1, f2))
    sst = sum((v - m) ** 2 for v in y)
    return [float(x) for x in (ss1, ss2, ssi, sse, sst)]


for shift in (0.0, 99e6):
    y = [v + shift for v in case["dy"]]
    print(shift, " ".join("%.16g" % v for v in sums(y, case["dx1"], case["dx2"])))
