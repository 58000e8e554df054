#!/usr/bin/env bash
# Compares our .exam round trip (read, decode and re-encode every picture, write)
# with Python's standard library doing the same, on one generated file, in one run.
# Usage: bench/exam_roundtrip_compare.sh [BUILD_DIR]   (needs ../shared/bench beside the clone)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
peer=$here/../../shared/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$peer/gen_big_exam.py" 500 100 "$work/big.exam"
size=$(stat -c %s "$work/big.exam")
echo "file: $((size / 1000000)) MB"

for run in 1 2 3; do
  /usr/bin/time -f "ours:   %e s wall, peak %M KB" "$build/bench/exam_file_bench" --roundtrip "$work/big.exam" "$work/ours.exam"
  /usr/bin/time -f "python: %e s wall, peak %M KB" python3 "$peer/py_exam_roundtrip.py" "$work/big.exam" "$work/py.exam"
  python3 - "$work/big.exam" "$work/py2.exam" <<'PY'
import base64, json, sys, time
t = time.perf_counter()
doc = json.load(open(sys.argv[1], encoding="utf-8"))
r = time.perf_counter() - t
t = time.perf_counter()
for q in doc["questions"]:
    if q.get("image_data"):
        q["image_data"] = base64.b64encode(base64.b64decode(q["image_data"])).decode()
p = time.perf_counter() - t
t = time.perf_counter()
open(sys.argv[2], "w", encoding="utf-8").write(json.dumps(doc, indent=2, ensure_ascii=False))
w = time.perf_counter() - t
print(f"python phases: read {r:.3f} s, pictures {p:.3f} s, write {w:.3f} s")
PY
done
cmp "$work/ours.exam" "$work/py.exam" && echo "outputs are byte-identical"
