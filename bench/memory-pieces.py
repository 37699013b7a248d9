"""Sums up the runs of bench/memory-pieces.sh: for each variant, the median and the range over the
rounds of each figure. Usage: memory-pieces.py RAW_DIR VARIANT..."""
import re
import statistics
import sys
from pathlib import Path

raw = Path(sys.argv[1])
variants = sys.argv[2:]


def cost_figures(text):
    figures = {}
    for work, elements, window in re.findall(
        r"^  (copy as a list|intersection|paste)\s+(\d+)\s+\d+\s+([\d.]+)", text, re.M
    ):
        figures[f"{work} {int(elements):.0e}, s"] = float(window)
    for elements, ratio in re.findall(
        r"^\s+(\d+)\s+[\d.]+\s+[\d.]+\s+[\d.]+\s+([\d.]+)$", text, re.M
    ):
        figures[f"paste / read+from_chars {int(elements):.0e}"] = float(ratio)
    for elements, per, peak in re.findall(
        r"^  (\d+) per list: ([\d.]+) bytes an element.*?the peak ([\d.]+) times", text, re.M
    ):
        figures[f"bytes an element at rest {int(elements):.0e}"] = float(per)
        figures[f"peak / at rest {int(elements):.0e}"] = float(peak)
    return figures


def gap_figures(text):
    figures = {}
    gaps = []
    table = text.split("Longest gap", 1)[-1].split("Resident memory", 1)[0]
    for action, value in re.findall(r"^(\S.*?)\s{2,}([\d.]+)$", table, re.M):
        if action != "action" and not action.startswith(("a minimal", "closing")):
            gaps.append(float(value))
    if gaps:
        figures["longest gap, ms"] = max(gaps)
    memory = dict(re.findall(r"^(at start|both cleared, after (?:intersections|pastes alone))\s+([\d.]+)$", text, re.M))
    if "at start" in memory:
        start = float(memory["at start"])
        for key, name in (("intersections", "cleared after intersections"),
                          ("pastes alone", "cleared after pastes alone")):
            value = memory.get(f"both cleared, after {key}")
            if value is not None:
                figures[f"{name}, MB over start"] = float(value) - start
    return figures


def ratio_figures(text):
    match = re.search(r"^([\d.]+)\s*$", text, re.M)
    return {"repeated intersection / limit 1e+06": float(match.group(1))} if match else {}


runs = {}
for variant in variants:
    key = variant.replace(",", "+")
    for path in sorted(raw.glob(f"*-{key}.cost")):
        prefix = str(path)[: -len(".cost")]
        if not Path(prefix + ".ratio").exists():
            continue  # a round still under way
        figures = {}
        figures.update(cost_figures(Path(prefix + ".cost").read_text()))
        figures.update(gap_figures(Path(prefix + ".gaps").read_text()))
        figures.update(ratio_figures(Path(prefix + ".ratio").read_text()))
        for name, value in figures.items():
            runs.setdefault(name, {}).setdefault(variant, []).append(value)

names = {"none": "every piece in"}
for variant in variants:
    if variant != "none":
        names[variant] = "all left out" if "," in variant else f"without {variant}"
print("Medians over the rounds, with the range below each (min-max); each column is one variant")
columns = [names[v] for v in variants]
width = max(len(c) for c in columns) + 2
for figure, by_variant in runs.items():
    print()
    print(figure)
    for variant in variants:
        values = by_variant.get(variant, [])
        if not values:
            continue
        median = statistics.median(values)
        print(f"  {names[variant]:<{width}} {median:10.3f}   ({min(values):.3f}-{max(values):.3f},"
              f" {len(values)} runs)")
