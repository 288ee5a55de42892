# Requests for `kovex call kovex.yReliability ALTOutput` on current-status rows:
# Weibull, Arrhenius, stresses 60/80/100 C, shape 2 (ln eta as in
# alt_bench.cpp), each unit inspected once at U(0.3, 1.7) x its level's median;
# a unit failed by its inspection t is the row (0, t], one still running the
# row (t, 1E+99). With "--left-missing" the failed rows are written
# (1E+99, t], the other way the project writes a left-censored row;
# "--seed=K" draws another set (70014 by default).
#   python3 alt_current_status.py N OUT.json [--left-missing] [--seed=K]
import json, math, random, sys

n, out = int(sys.argv[1]), sys.argv[2]
left_missing = "--left-missing" in sys.argv[3:]
seed = 70014
for a in sys.argv[3:]:
    if a.startswith("--seed="):
        seed = int(a[len("--seed="):])
gen = random.Random(seed)
SA, EA, AA = [], [], []
for i in range(n):
    s = (60, 80, 100)[i % 3]
    eta = math.exp(-12.65 + 0.615 * 11604.83 / (s + 273.16))
    t = eta * math.sqrt(-math.log(1 - gen.random()))
    c = gen.uniform(0.3, 1.7) * eta * math.sqrt(math.log(2))
    if t <= c:
        SA.append(1e99 if left_missing else 0.0)
        EA.append(c)
    else:
        SA.append(c)
        EA.append(1e99)
    AA.append(s)
req = {"SA": SA, "EA": EA, "FA": [1] * n, "AA": AA, "CLevel": 0.95, "dist": "Weibull",
       "pMtd": "Median rank", "estimate": "Maximum likelihood", "accf": "Arrhenius",
       "Percent": [10, 50], "relpercent": [10, 50], "predictT": [40], "times": [10000],
       "hold": [1e99, 1e99, 1e99]}
with open(out, "w") as f:
    json.dump(req, f)
