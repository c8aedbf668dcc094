"""Prints one line per benchmark of scripts/bench: the ratio of the work to its
floor per repetition (wall time, the pair of the same repetition), the median
and range of those ratios, the median ratio of the processor times (steadier
on a busy machine, blind to waits on the disk), the goal and whether the median
wall-time ratio meets it. A goal of "-" marks a benchmark measured without a
goal: its ratio is only stated. A floor "ratio" (or "counter:NAME") takes the
work's own counter "ratio" (or NAME) per repetition: a work that times its
floor itself, or a figure such as a growth factor that is its own ratio."""
import json
import statistics
import sys


def times(runs, name, key):
    by_rep = {}
    for r in runs:
        if r.get("run_type") != "iteration" or r.get("run_name", r["name"]).split("/")[0] != name:
            continue
        if r.get("error_occurred"):
            raise ValueError(f"{name}: {r.get('error_message')}")
        by_rep[r.get("repetition_index", 0)] = r[key]
    return by_rep


def ratios(runs, work, floor, key):
    w, f = times(runs, work, key), times(runs, floor, key)
    out = sorted(w[i] / f[i] for i in w if i in f and f[i] > 0)
    if not out:
        raise ValueError("no results")
    return out


def own_ratios(runs, work, counter="ratio"):
    """A counter of the work (by default "ratio", of a work that times its floor itself), per repetition."""
    out = sorted(times(runs, work, counter).values())
    if not out:
        raise ValueError("no results")
    return out


def main(plan_file):
    rows = []
    failed = False
    for line in open(plan_file, encoding="utf-8"):
        name, work, floor, goal, result = line.rstrip("\n").split("|")
        goal = None if goal == "-" else float(goal)
        goal_text = "-" if goal is None else f"<= {goal:g}x"
        try:
            runs = json.load(open(result, encoding="utf-8"))["benchmarks"]
            if floor == "ratio" or floor.startswith("counter:"):
                wall, cpu = own_ratios(runs, work, floor.partition(":")[2] or "ratio"), None
            else:
                wall = ratios(runs, work, floor, "real_time")
                cpu = ratios(runs, work, floor, "cpu_time")
        except (OSError, ValueError, KeyError) as e:
            rows.append((name, "-", "-", "-", goal_text, f"failed ({e})"))
            failed = True
            continue
        med = statistics.median(wall)
        rows.append((name, f"{med:.2f}x", f"{wall[0]:.2f}-{wall[-1]:.2f}", f"{statistics.median(cpu):.2f}x" if cpu else "-",
                     goal_text, "no goal" if goal is None else "met" if med <= goal else f"missed by {med / goal:.2f}x"))
    head = ("benchmark", "ratio", "range", "cpu ratio", "goal", "")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(6)]
    for r in [head] + rows:
        print("  ".join(c.ljust(widths[i]) for i, c in enumerate(r)).rstrip())
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
