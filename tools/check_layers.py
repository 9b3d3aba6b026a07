#!/usr/bin/env python3
"""Fails when a source file under src/ includes a header of a module its layer may not use.
Layers point one way: support (with its json and url parts) <- assets <- config <- the shell
core <- windows, and support <- files (the durable-file layer) <- store; then reminders <-
capture, auth <- router <- app <- the shell backends.
Each set names every module whose headers the module reaches through its CMake dependencies
(src/CMakeLists.txt); the build itself refuses the others. The last line is
"RESULT <passed> <failed>", one count per source file."""
import pathlib
import re
import sys

_JSON_URL = {"support", "support/json", "support/url"}
_SHELL = _JSON_URL | {"config", "shell"}
ALLOWED = {
    "support": set(),
    "support/json": {"support"},
    "support/url": {"support"},
    "assets": {"support"},
    "config": _JSON_URL | {"assets"},
    "shell": _JSON_URL | {"config"},
    "windows": _SHELL,
    "shell/bridge": _SHELL,
    "shell/fake": _SHELL | {"shell/bridge"},
    "files": {"support"},
    "store": {"support", "support/json", "files"},
    "reminders": _SHELL | {"files", "store"},
    "capture": _SHELL | {"windows", "files", "store"},
    "auth": _SHELL | {"windows"},
    "router": _SHELL | {"windows", "files", "store", "reminders", "capture", "auth"},
    "app": _SHELL | {"assets", "windows", "files", "store", "reminders", "capture", "auth",
                     "router"},
    "shell/gtk": _SHELL | {"assets", "shell/bridge"},
    "main": _SHELL | {"windows", "files", "store", "reminders", "capture", "auth", "router", "app",
                      "shell/gtk"},
}

# Edges that still point the wrong way, each to be removed by moving what it reaches to the
# layer its users share. Nothing may be added here.
KNOWN = set()

# Folders inside a module's folder that are modules of their own.
_SUBMODULES = {"shell": ("bridge", "fake", "gtk"), "support": ("json", "url")}


def module_of(path):
    parts = path.split("/")
    if len(parts) == 1:
        return "main"
    if len(parts) > 2 and parts[1] in _SUBMODULES.get(parts[0], ()):
        return parts[0] + "/" + parts[1]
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
            if "/detail/" in m.group(1) and target != mod:
                bad.append(f"{rel}:{n}: {mod} may not include {m.group(1)}, a detail of {target}")
                continue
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
