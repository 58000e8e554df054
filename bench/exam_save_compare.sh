#!/usr/bin/env bash
# Compares saving an exam whose pictures are known by their paths (read every
# picture, embed it as Base64, write two-space JSON) with Python's standard json
# and base64 modules writing the same document, on one generated exam, in one run.
# Both write to a temporary file, flush it to disk and rename it over the old one.
# On a busy machine compare the processor times (user + system) as well as the wall.
# Usage: bench/exam_save_compare.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
megabytes=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/exam_save_bench" --prepare "$work" "$megabytes"
echo "pictures: $(du -sm "$work/pictures" | cut -f1) MB on disk"

for run in 1 2 3; do
  rm -rf "$work/ours" "$work/py"
  /usr/bin/time -f "ours:   whole process %e s wall, %U s user, %S s system" \
    "$build/bench/exam_save_bench" --save "$work/unsaved.exam" "$work/ours" | head -1 | sed 's/^/ours:   /'
  /usr/bin/time -f "python: whole process %e s wall, %U s user, %S s system" \
    python3 - "$work/unsaved.exam" "$work/py" <<'PY'
import base64, json, os, resource, sys, time
doc = json.load(open(sys.argv[1], encoding="utf-8"))
os.makedirs(sys.argv[2], exist_ok=True)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
t = time.perf_counter()
for q in doc["questions"]:
    for item in [q] + q["choices"]:
        if not item["image_data"].strip() and item["image_path"].strip():
            with open(item["image_path"], "rb") as f:
                item["image_data"] = base64.b64encode(f.read()).decode()
text = json.dumps(doc, indent=2, ensure_ascii=False)
path = os.path.join(sys.argv[2], "Saved_Pictures.exam")
with open(path + ".tmp", "w", encoding="utf-8") as f:
    f.write(text)
    f.flush()
    os.fsync(f.fileno())
os.replace(path + ".tmp", path)
seconds = time.perf_counter() - t
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
size = os.path.getsize(path) / 1e6
print(f"python: save {seconds:.3f} s, file {size:.1f} MB, process peak {peak * 1024 / 1e6:.1f} MB "
      f"(peak before saving {before * 1024 / 1e6:.1f} MB)")
PY
done
cmp "$work/ours/Saved_Pictures.exam" "$work/py/Saved_Pictures.exam" && echo "outputs are byte-identical"
