#!/usr/bin/env python3
"""Fails when a source file under src/ includes a header of a module its layer may not use.
Layers point one way: support <- config (with assets) <- store, reminders <- capture, auth
<- router <- app <- the shell backends; the shell core sits beside config. The last line is
"RESULT <passed> <failed>", one count per source file."""
import pathlib
import re
import sys

ALLOWED = {
    "support": set(),
    "config": {"support"},
    "assets": {"support", "config"},
    "shell": {"support", "config"},
    "store": {"support", "config", "shell"},
    "reminders": {"support", "config", "shell", "store"},
    "capture": {"support", "config", "shell", "store", "reminders"},
    "auth": {"support", "config", "shell", "store"},
    "router": {"support", "config", "shell", "store", "reminders", "capture", "auth"},
    "app": {"support", "config", "assets", "shell", "store", "reminders", "capture", "auth",
            "router"},
    "shell/bridge": {"support", "config", "shell"},
    "shell/fake": {"support", "config", "assets", "shell", "shell/bridge"},
    "shell/gtk": {"support", "config", "assets", "shell", "shell/bridge", "app"},
    "main": {"support", "config", "shell", "app", "shell/gtk"},
}

# Edges that still point the wrong way, each to be removed by moving what it reaches to the
# layer its users share. Nothing may be added here.
KNOWN = {
    ("auth", "app/setup.h"), ("auth", "app/windows.h"),
    ("capture", "app/windows.h"),
}


def module_of(path):
    parts = path.split("/")
    if len(parts) == 1:
        return "main"
    if parts[0] == "shell" and len(parts) > 2 and parts[1] in ("bridge", "fake", "gtk"):
        return "shell/" + parts[1]
    return parts[0]


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    include = re.compile(r'\s*#\s*include\s+"([^"]+)"')
    passed = failed = 0
    used = set()
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        rel = source.relative_to(root).as_posix()
        mod = module_of(rel)
        bad = []
        for n, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            m = include.match(line)
            if not m or "/" not in m.group(1):
                continue
            target = module_of(m.group(1))
            if target == mod or target in ALLOWED.get(mod, set()):
                continue
            if (mod, m.group(1)) in KNOWN:
                used.add((mod, m.group(1)))
                continue
            bad.append(f"{rel}:{n}: {mod} may not include {m.group(1)}")
        if bad:
            failed += 1
            print("\n".join(bad))
        else:
            passed += 1
    for mod, header in sorted(KNOWN - used):
        print(f"known edge {mod} -> {header} is gone: remove it from KNOWN")
        failed += 1
    print(f"RESULT {passed} {failed}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
