#!/usr/bin/env python3
"""orvanta-tool's item analysis against the same statistics worked out here, in
plain Python, on 80 generated attempts of 12 questions.

    item_analysis_reference.py ORVANTA_TOOL
"""
import json
import math
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile

LABELS = "ABCD"


def generated_attempts():
    rng = random.Random(20261216)
    questions = 12
    records = []
    for i in range(80):
        ability = rng.random()
        lines, marks = [], []
        for q in range(1, questions + 1):
            right = rng.random() < 0.2 + 0.7 * ability * (1 - q / (2 * questions))
            chosen = "B" if right else rng.choice("ACD")
            marks.append(1 if right else 0)
            lines.append(json.dumps({
                "number": q, "type": "single", "status": "correct" if right else "wrong",
                "question": "Question %d" % q, "selected": [chosen], "correct": ["B"],
                "choices": [{"label": label, "text": label} for label in LABELS],
                "explanation": ""}, separators=(",", ":")))
        score = sum(marks)
        records.append(({
            "username": "user%d" % i, "exam_title": "Reference", "score": score,
            "total": questions, "percent": round(100 * score / questions),
            "passed": score * 100 >= 70 * questions,
            "timestamp": "2026-05-%02d 10:%02d:00" % (1 + i % 28, i % 60),
            "details": "\n".join(lines)}, marks))
    return records


def pearson(xs, ys):
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    return sxy / math.sqrt(sxx * syy)


def main():
    tool = sys.argv[1]
    records = generated_attempts()
    marks = [m for _, m in records]
    totals = [sum(m) for m in marks]
    k = len(marks[0])
    facility = [statistics.fmean(m[q] for m in marks) for q in range(k)]
    discrimination = [pearson([m[q] for m in marks], [t - m[q] for m, t in zip(marks, totals)])
                      for q in range(k)]
    variance = statistics.pvariance(totals)
    kr20 = k / (k - 1) * (1 - sum(p * (1 - p) for p in facility) / variance)

    with tempfile.TemporaryDirectory() as data:
        # The preferences of an earlier version: the tool reads them while no
        # results database is there.
        with open(os.path.join(data, "preferences.json"), "w") as f:
            json.dump({"results": json.dumps([r for r, _ in records])}, f)
        run = subprocess.run([tool, "results", "analyse", "Reference", "--all-attempts"],
                             env=dict(os.environ, ORVANTA_DATA_DIR=data),
                             capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("orvanta-tool failed: " + run.stderr)
    out = run.stdout

    problems = []

    def near(what, printed, expected, decimals=2):
        if abs(float(printed) - expected) > 0.5 * 10 ** -decimals + 1e-9:
            problems.append("%s: printed %s, expected %.4f" % (what, printed, expected))

    figures = re.search(r"mean ([\d.]+), median ([\d.]+), standard deviation ([\d.]+)", out)
    near("mean", figures.group(1), statistics.fmean(totals))
    near("median", figures.group(2), statistics.median(totals))
    near("standard deviation", figures.group(3), math.sqrt(variance))
    near("KR-20", re.search(r"KR-20: ([\d.\-]+)", out).group(1), kr20)
    rows = re.findall(r"^\s+(\d+)\s+single\s+(\d+)\s+([\d.\-]+)\s+([\d.\-]+)", out, re.M)
    if len(rows) != k:
        problems.append("%d question rows printed, %d expected" % (len(rows), k))
    for number, seen, fac, disc in rows:
        q = int(number) - 1
        if int(seen) != len(records):
            problems.append("question %s seen by %s" % (number, seen))
        near("facility of question " + number, fac, facility[q])
        near("discrimination of question " + number, disc, discrimination[q])
    if problems:
        print(out)
        sys.exit("\n".join(problems))
    print("item analysis matches the reference: %d attempts, %d questions" % (len(records), k))


if __name__ == "__main__":
    main()
