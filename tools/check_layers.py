#!/usr/bin/env python3
"""Fails when a source file under src/ includes a header of a module its layer may not use.
Layers point one way: support (with its json and url parts) <- assets <- config <- the shell
core <- windows, and support <- files (the durable-file layer) <- store; reminders, capture
and auth above those, then router <- app <- the shell backends. No module includes another
module's detail/ headers.
The allowed includes are derived from the module graph written in the CMake files (each
tolvane_module() call and the GTK shell's TOLVANE_GTK_USES), so the build and this check
never disagree. The last line is "RESULT <passed> <failed>", one count per source file."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Where the module graph is written: each tolvane_module() call names its folder and the
# targets it uses; the GTK shell names the modules it uses in tolvane_gtk_uses().
GRAPH_FILES = ("src/CMakeLists.txt", "cmake/assets.cmake", "cmake/gtk.cmake")
_CALL = re.compile(r"^\s*(tolvane_module|set)\((\S+)\s+([^)]*)\)", re.M)


def read_graph():
    """Folder -> (folders of its public deps, folders of all its deps), from the CMake files."""
    folder_of, public, every = {}, {}, {}
    gtk_uses = []
    for name in GRAPH_FILES:
        text = re.sub(r"#.*", "", (ROOT / name).read_text())
        for kind, first, rest in _CALL.findall(text):
            words = rest.split()
            if kind == "set":
                if first == "TOLVANE_GTK_USES":
                    gtk_uses = words
                continue
            folder = words[0].replace("${PROJECT_SOURCE_DIR}/src/", "")
            folder_of[first] = folder
            section, deps, private = None, [], []
            for w in words[1:]:
                if w in ("DEPS", "PRIVATE", "EXCLUDE"):
                    section = w
                elif section == "DEPS":
                    deps.append(w)
                elif section == "PRIVATE":
                    private.append(w)
            public[first], every[first] = deps, deps + private
    folder_of["tolvane_gtk_shell"] = "shell/gtk"
    every["tolvane_gtk_shell"] = gtk_uses
    return folder_of, public, every


def allowed_table():
    """What each module's sources may include: the headers of every module its CMake
    dependencies make visible (its own deps, then their public deps, transitively)."""
    folder_of, public, every = read_graph()

    def visible(targets):
        seen, todo = set(), list(targets)
        while todo:
            t = todo.pop()
            if t in seen or t not in folder_of:
                continue
            seen.add(t)
            todo.extend(public.get(t, []))
        return {folder_of[t] for t in seen}

    table = {folder: visible(every.get(target, [])) for target, folder in folder_of.items()}
    # The executable links the whole program (tolvane_program: the app module) and the GTK
    # shell's headers.
    table["main"] = visible(["tolvane_app"]) | {"shell/gtk"}
    return table


ALLOWED = allowed_table()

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
    root = ROOT / "src"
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
