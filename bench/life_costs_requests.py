# Requests for `kovex call kovex.yReliability <Method>` on the rows whose cost
# the life-data benchmarks follow, for timing one build of the command against
# another on the same input (callgrind and CPU time):
#   ldr_weibull.json    LDROutput, Weibull, right-censored rows, weight,
#                       constant and two predictors (the model of
#                       ldr_bench.cpp's BM_LDROutput), N rows
#   ldr_signed.json     LDROutput, Weibull, current-status rows (the model of
#                       current_status_bench.cpp's regression rows) with the
#                       row weight -1 on every eleventh row, N / 10 rows
#   alt_own_stress.json ALTOutput, Weibull, Arrhenius, every unit at its own
#                       stress between 60 and 100 (the model of
#                       alt_bench.cpp's rows), N / 100 rows
# Beside them ldr_weibull.csv (time, 1 failed / 0 running, x1, x2) and
# alt_own_stress.csv (time, 1 failed / 0 running, stress) for timing survreg
# on the same rows (life_costs.R; survreg takes no negative weight).
#   python3 life_costs_requests.py N OUTDIR      (N = 1000000 for the figures)
import json, math, os, random, sys

n, out = int(sys.argv[1]), sys.argv[2]
MV = 1e99


def write(name, req):
    with open(os.path.join(out, name), "w") as f:
        json.dump(req, f)


def write_csv(name, rows):
    with open(os.path.join(out, name), "w") as f:
        for r in rows:
            f.write(",".join(repr(v) for v in r) + "\n")


def ldr_request(SA, EA, XA, labels):
    return {"SA": SA, "EA": EA, "FA": [1] * len(SA), "XA": XA, "XALabel": labels,
            "CLevel": 0.95, "Distribution": "Weibull", "pMtd": "Median rank",
            "estimate": "Maximum likelihood", "Percent": [10, 50, 90], "times": [100, 200],
            "XAnew": [[0, 0], [1, -1]], "hold": [MV, MV]}


# Weibull lifetimes, shape 1.5, ln eta = 5 + 0.3 x1 - 0.2 x2, stopped at
# exp(5.6).
gen = random.Random(35)
SA, EA, XA = [], [], []
stop = math.exp(5.6)
for i in range(n):
    x1, x2 = gen.gauss(0, 1), gen.gauss(0, 1)
    t = math.exp(5 + 0.3 * x1 - 0.2 * x2) * (-math.log(1 - gen.random())) ** (1 / 1.5)
    SA.append(min(t, stop))
    EA.append(t if t < stop else MV)
    XA.append([1, 1, x1, x2])
write("ldr_weibull.json", ldr_request(SA, EA, XA, ["w", "Intercept", "x1", "x2"]))
write_csv("ldr_weibull.csv",
          [(s, int(e != MV), x[2], x[3]) for s, e, x in zip(SA, EA, XA)])

# Current status: each unit inspected once at U(0.3, 1.7) times its median,
# found failed (1E+99, t] or running (t, 1E+99).
gen = random.Random(41)
SA, EA, XA = [], [], []
for i in range(1, n // 10 + 1):
    x1, x2 = gen.gauss(0, 1), gen.gauss(0, 1)
    eta = math.exp(5 + 0.3 * x1 - 0.2 * x2)
    t = eta * (-math.log(1 - gen.random())) ** (1 / 1.5)
    c = gen.uniform(0.3, 1.7) * eta * math.log(2) ** (1 / 1.5)
    SA.append(MV if t <= c else c)
    EA.append(c if t <= c else MV)
    XA.append([-1 if i % 11 == 0 else 1, 1, x1, x2])
write("ldr_signed.json", ldr_request(SA, EA, XA, ["w", "Intercept", "x1", "x2"]))

# Shape 2, ln eta = -12.65 + 0.615 x (x the Arrhenius transform), each unit
# stopped at its stress's 70 % quantile.
gen = random.Random(34)
m = n // 100
SA, EA, AA = [], [], []
for i in range(m):
    s = 60 + 40 * i / (m - 1)
    eta = math.exp(-12.65 + 0.615 * 11604.83 / (s + 273.16))
    t = eta * math.sqrt(-math.log(1 - gen.random()))
    stop = eta * math.sqrt(-math.log(0.3))
    SA.append(min(t, stop))
    EA.append(t if t < stop else MV)
    AA.append(s)
write_csv("alt_own_stress.csv", [(s, int(e != MV), a) for s, e, a in zip(SA, EA, AA)])
write("alt_own_stress.json",
      {"SA": SA, "EA": EA, "FA": [1] * m, "AA": AA, "CLevel": 0.95, "dist": "Weibull",
       "pMtd": "Median rank", "estimate": "Maximum likelihood", "accf": "Arrhenius",
       "Percent": [10, 50], "relpercent": [10, 50], "predictT": [40], "times": [10000],
       "hold": [MV, MV, MV]})
