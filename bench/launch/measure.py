#!/usr/bin/python3
"""Launch figures of the real program (run inside Xvfb and a session bus by run.sh):
launch to ready (planner window mapped, setup_app done), launch to the planner page's load,
second-launch hand-over, capture_shortcut round trip, and peak RSS/PSS of the program with
its web processes. Usage: measure.py BINARY PORT WORKDIR LABEL"""
import os
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
import harness as h  # noqa: E402

BINARY, PORT, WORK, LABEL = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3]), sys.argv[4]
planner = h.Planner(PORT)
launch_ms, ready_ms, hand_ms, rtt_ms, peaks = [], [], [], [], []

for run in range(3):
    planner.reset()
    env = h.make_env(WORK / f"{LABEL}-{run}")
    if os.path.exists(h.socket_path(env)):
        os.unlink(h.socket_path(env))
    t0 = time.monotonic()
    proc = h.launch(BINARY, env)
    h.wait_until(lambda: h.viewable_named("^Tolvane$"), 30, 0.01)
    ready_ms.append((time.monotonic() - t0) * 1000)
    r = planner.wait_for(lambda r: r["kind"] == "loaded", 30)
    launch_ms.append((r["t"] - t0) * 1000 if r else float("nan"))
    planner.wait_for(lambda r: r["kind"] == "listening", 30)
    for _ in range(30):
        res = planner.call("capture_shortcut")
        if res:
            rtt_ms.append(res["ms"])
    for _ in range(5):
        t = time.monotonic()
        subprocess.run([BINARY], env=env)
        hand_ms.append((time.monotonic() - t) * 1000)
    h.sh("xdotool", "key", "ctrl+shift+a")  # both pages alive and shown
    time.sleep(3)
    peak_pss = peak_rss = 0
    for _ in range(10):
        pss, rss = h.pss_kib([proc.pid] + h.descendants(proc.pid))
        peak_pss, peak_rss = max(peak_pss, pss), max(peak_rss, rss)
        time.sleep(0.2)
    peaks.append((peak_pss, peak_rss, len(h.descendants(proc.pid))))
    proc.terminate()
    proc.wait(10)

med = statistics.median
print(f"[{LABEL}] launch to ready (planner window mapped): {med(ready_ms):.0f} ms "
      f"(runs: {', '.join(f'{x:.0f}' for x in ready_ms)})")
print(f"[{LABEL}] launch to planner page load: {med(launch_ms):.0f} ms")
print(f"[{LABEL}] second-launch hand-over: median {med(hand_ms):.1f} ms, min {min(hand_ms):.1f}, "
      f"max {max(hand_ms):.1f} (target: under 1000 ms: {'met' if max(hand_ms) < 1000 else 'MISSED'})")
print(f"[{LABEL}] capture_shortcut round trip (page-measured): median {med(rtt_ms):.2f} ms, "
      f"p90 {sorted(rtt_ms)[int(len(rtt_ms) * 0.9)]:.2f} ms")
print(f"[{LABEL}] peak PSS {max(p[0] for p in peaks) / 1024:.0f} MiB, peak RSS "
      f"{max(p[1] for p in peaks) / 1024:.0f} MiB (program + {peaks[-1][2]} child processes)")
planner.shutdown()
