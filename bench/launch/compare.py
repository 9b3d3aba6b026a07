#!/usr/bin/python3
"""This program against the bare WebKitGTK baseline, alternating runs in one Xvfb session (run
by compare.sh): launch to the planner page's first script (its first report reaching the stub
server), and PSS of the process tree while idle with both pages loaded, per process too.
Plain PSS falls while any other program maps the same libraries (another helper's WebKit
program on this machine halves the libraries' share), so the tree's memory is also given with
each page shared only among the tree's own processes ("own PSS"; needs root for the page
frame numbers), which does not depend on what else runs.
A third program, TOLVANE_BENCH_SAME_SIZE (this program built with the bare windows' sizes),
runs in turn with both when set: the windows' pixels are held in both processes, and the
specified planner window has 2.2 times the bare one's.
Usage: compare.py PROGRAM BASELINE PORT WORKDIR RUNS [SETTLE_SECONDS]"""
import collections
import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
import harness as h  # noqa: E402

PROGRAM, BASELINE, PORT = sys.argv[1], sys.argv[2], int(sys.argv[3])
WORK, RUNS = pathlib.Path(sys.argv[4]), int(sys.argv[5])
# Seconds after the first script before the idle memory reading, well past both pages' load.
SETTLE = float(sys.argv[6]) if len(sys.argv) > 6 else 12.0
SAME_SIZE = os.environ.get("TOLVANE_BENCH_SAME_SIZE", "")


def process_name(pid):
    try:
        return pathlib.Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return "?"


PAGE_KIB = os.sysconf("SC_PAGE_SIZE") // 1024
PFN_MASK = (1 << 55) - 1


def own_pss_kib(pids):
    """Each process's PSS with its resident pages shared only among `pids`: a page mapped k
    times by them counts 1/k to each mapping's process. From /proc/PID/pagemap; without root
    the frame numbers read as 0 and every figure is 0."""
    mappers = collections.defaultdict(list)
    for pid in pids:
        try:
            maps = pathlib.Path(f"/proc/{pid}/maps").read_text().splitlines()
            pagemap = open(f"/proc/{pid}/pagemap", "rb", buffering=0)
        except OSError:
            continue
        with pagemap:
            for line in maps:
                if line.endswith("[vsyscall]"):
                    continue
                lo, hi = (int(x, 16) for x in line.split()[0].split("-"))
                step = 65536 * PAGE_KIB * 1024
                for start in range(lo, hi, step):
                    try:
                        pagemap.seek(start // (PAGE_KIB * 1024) * 8)
                        raw = pagemap.read(min(step, hi - start) // (PAGE_KIB * 1024) * 8)
                    except OSError:
                        break
                    if not raw.strip(b"\0"):
                        continue  # nothing resident: most of the engine's reserved ranges
                    for entry in memoryview(raw).cast("Q"):
                        if entry >> 63 and entry & PFN_MASK:
                            mappers[entry & PFN_MASK].append(pid)
    out = dict.fromkeys(pids, 0.0)
    for who in mappers.values():
        for p in who:
            out[p] += PAGE_KIB / len(who)
    return out


def idle_pss(pid):
    """Median over five readings of the tree's PSS (MiB), and per process name; then one
    reading of the tree's own PSS (MiB), and per process name."""
    totals, parts = [], {}
    for _ in range(5):
        pids = [pid] + h.descendants(pid)
        totals.append(h.pss_kib(pids)[0] / 1024)
        for p in pids:
            parts.setdefault(process_name(p), []).append(h.pss_kib([p])[0] / 1024)
        time.sleep(0.2)
    own = own_pss_kib([pid] + h.descendants(pid))
    own_parts = collections.Counter()
    for p, kib in own.items():
        own_parts[process_name(p)] += kib / 1024
    return (statistics.median(totals), {k: statistics.median(v) for k, v in parts.items()},
            sum(own.values()) / 1024, dict(own_parts))


def one_run(kind, planner, run):
    planner.reset()
    env = h.make_env(WORK / f"{kind}-{run}")
    if os.path.exists(h.socket_path(env)):
        os.unlink(h.socket_path(env))
    if kind == "baseline":
        env.update(SPIKE_MAIN_URL=f"http://127.0.0.1:{PORT}/app", SPIKE_RELATED="1",
                   SPIKE_NO_QUIT="1")
    binary = {"program": PROGRAM, "baseline": BASELINE, "same-size": SAME_SIZE}[kind]
    t0 = time.monotonic()
    proc = h.launch(binary, env, log=WORK / f"{kind}-{run}.log")
    try:
        r = planner.wait_for(lambda r: r["kind"] == "script", 30)
        script_ms = (r["t"] - t0) * 1000 if r else float("nan")
        time.sleep(SETTLE)
        pss, parts, own, own_parts = idle_pss(proc.pid)
    finally:
        h.stop(proc)
    return script_ms, pss, parts, own, own_parts


def spread(xs):
    return f"{statistics.median(xs):.0f} ({min(xs):.0f}–{max(xs):.0f})"


def main():
    planner = h.Planner(PORT)
    kinds = ("program", "baseline", "same-size") if SAME_SIZE else ("program", "baseline")
    got = {kind: [] for kind in kinds}
    try:
        for run in range(RUNS):
            for kind in kinds if run % 2 == 0 else kinds[::-1]:
                got[kind].append(one_run(kind, planner, run))
    finally:
        planner.shutdown()
    mine, bare = got["program"], got["baseline"]
    launch_p, launch_b = [r[0] for r in mine], [r[0] for r in bare]
    pss_p, pss_b = [r[1] for r in mine], [r[1] for r in bare]
    ratio = statistics.median(launch_p) / statistics.median(launch_b)
    worst = max(launch_p) / statistics.median(launch_b)
    print(f"| figure | this program | bare baseline | ratio |")
    print(f"|---|---|---|---|")
    print(f"| launch → planner page's script running, ms | {spread(launch_p)} | "
          f"{spread(launch_b)} | median {ratio:.2f}×, slowest run {worst:.2f}× |")
    print(f"| PSS of the process tree, idle, both pages loaded, MiB | {spread(pss_p)} | "
          f"{spread(pss_b)} | {statistics.median(pss_p) / statistics.median(pss_b):.2f}× |")
    own_p, own_b = [r[3] for r in mine], [r[3] for r in bare]
    if min(own_p + own_b) > 0:
        print(f"| own PSS of the tree (pages shared among its processes only), MiB | "
              f"{spread(own_p)} | {spread(own_b)} | "
              f"{statistics.median(own_p) / statistics.median(own_b):.2f}× |")
    if SAME_SIZE:
        same = got["same-size"]
        own_s = [r[3] for r in same]
        print(f"| own PSS of the tree, this program with the bare windows' sizes (planner 760×560, "
              f"capture 420×300), MiB | {spread(own_s)} | {spread(own_b)} | "
              f"{statistics.median(own_s) / statistics.median(own_b):.2f}× |")
    for kind, rows in got.items():
        for title, at in (("PSS", 2), ("own PSS", 4)):
            names = sorted({n for r in rows for n in r[at]})
            parts = ", ".join(f"{n} {statistics.median([r[at].get(n, 0) for r in rows]):.0f}"
                              for n in names)
            print(f"# {kind} {title} by process (MiB, medians): {parts}")


if __name__ == "__main__":
    main()
