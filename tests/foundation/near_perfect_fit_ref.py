# Exact references of near_perfect_fit_test.cpp: least squares in rational
# arithmetic on the stored doubles (python3 near_perfect_fit_ref.py from the
# repository root). The rows are formed exactly as the test forms them (the
# same double operations, the same 12-digit texts).
import json
from fractions import Fraction as Q


def line_fit(x, y):
    """SSE and the two standard errors of y ~ 1 + x, exact."""
    n = len(x)
    x = [Q(v) for v in x]
    y = [Q(v) for v in y]
    xb, yb = sum(x) / n, sum(y) / n
    sxx = sum((a - xb) ** 2 for a in x)
    sxy = sum((a - xb) * (b - yb) for a, b in zip(x, y))
    syy = sum((b - yb) ** 2 for b in y)
    sse = syy - sxy * sxy / sxx
    mse = sse / (n - 2)
    return sse, mse * (Q(1, n) + xb * xb / sxx), mse / sxx


def press(x, r):
    """Sum of (r_i / (1 - h_i))^2 for y ~ 1 + x, exact."""
    n = len(x)
    x = [Q(v) for v in x]
    xb = sum(x) / n
    sxx = sum((a - xb) ** 2 for a in x)
    return sum((Q(ri) / (1 - Q(1, n) - (a - xb) ** 2 / sxx)) ** 2 for a, ri in zip(x, r))


def scatter_rows(far, s):
    x, y = [], []
    for i in range(1, 301):
        xi = ((i * 37) % 101 - 50) / 16.0
        ei = (((i * 7919) % 2001) - 1000) / 1000.0 * s
        x.append(xi)
        y.append(float('%.12g' % (1.0 + xi + ei)))
    x.append(far)
    y.append(far)
    return x, y


def press_rows(far):
    x = [float(i) for i in range(1, 10)] + [far]
    r = [((i * 5) % 7 - 3) / 8.0 for i in range(1, 10)] + [2.0 ** -20]
    return x, r


case = json.load(open('tests/data/cases/least-squares/perfect-fit-far-row.RegOutput.json'))
sse, v0, v1 = line_fit([row[1] for row in case['M_X']], [row[0] for row in case['M_Y']])
print('far-row case: SSE %.12e  SE %.10e %.10e' % (sse, float(v0) ** 0.5, float(v1) ** 0.5))
case = json.load(open('tests/data/cases/least-squares/press-leverage-near-one.GetPRESS.json'))
print('press case: %.12e' % press([row[1] for row in case['M_X']], case['Residual']))

print('scatter sweep (far, scatter, SSE, intercept SE):')
for far in (1e6, 1e8, 1e10, 1e11, 1e12):
    for s in (1e-2, 1e-4, 1e-6):
        sse, v0, v1 = line_fit(*scatter_rows(far, s))
        print('  {%g, %g, %.12e, %.10e},' % (far, s, sse, float(v0) ** 0.5))
print('press sweep (far, 1 - h, PRESS):')
for far in (1e2, 1e3, 1e4, 1e5, 1e6, 1e7):
    x, r = press_rows(far)
    n = len(x)
    xs = [Q(v) for v in x]
    xb = sum(xs) / n
    gap = 1 - Q(1, n) - (xs[-1] - xb) ** 2 / sum((a - xb) ** 2 for a in xs)
    print('  {%g, %.3e, %.12e},' % (far, gap, press(x, r)))
