# PRESS of the filtration example with the response y * 1e-6 + 1000 (as
# stored in doubles) in rational arithmetic: exact least squares on the coded
# model matrix, residuals e and leverages h exact, PRESS = sum (e / (1 - h))^2.
# Printed for doe_press_test.cpp.
import json
from fractions import Fraction as Q
import pathlib

here = pathlib.Path(__file__).resolve().parents[2]
r = json.loads((here / "examples" / "yDOEAnalyse.DOEAnaOutput.filtration.json").read_text())
letters = "ABCD"


def rows(scale, offset):
    y = [Q(row[0] * scale + offset) for row in r["dy"]]
    X = []
    for run in r["dx"]:
        lv = {letters[f]: int(run[f]) for f in range(4)}
        row = [Q(1)]
        for t in r["TSel"]:
            v = 1
            for ch in t:
                v *= lv[ch]
            row.append(Q(v))
        X.append(row)
    return X, y


def solve(A, b):
    n = len(A)
    M = [A[i][:] + [b[i]] for i in range(n)]
    for c in range(n):
        p = next(i for i in range(c, n) if M[i][c] != 0)
        M[c], M[p] = M[p], M[c]
        for i in range(n):
            if i != c and M[i][c] != 0:
                f = M[i][c] / M[c][c]
                M[i] = [a - f * bb for a, bb in zip(M[i], M[c])]
    return [M[i][n] / M[i][i] for i in range(n)]


def press(X, y):
    p = len(X[0])
    XtX = [[sum(row[i] * row[j] for row in X) for j in range(p)] for i in range(p)]
    Xty = [sum(row[i] * yy for row, yy in zip(X, y)) for i in range(p)]
    b = solve(XtX, Xty)
    total = Q(0)
    for row, yy in zip(X, y):
        e = yy - sum(bi * xi for bi, xi in zip(b, row))
        w = solve(XtX, row)
        h = sum(wi * xi for wi, xi in zip(w, row))
        total += (e / (1 - h)) ** 2
    return total


for scale, offset in [(1.0, 0.0), (1e-6, 0.0), (1e-6, 1000.0), (1.0, 1e9)]:
    print(scale, offset, "%.15g" % float(press(*rows(scale, offset))))
