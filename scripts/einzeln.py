#!/usr/bin/env python3
"""Compiles every .cpp under src/ alone (syntax only), with its library's flags but without the
batches and the precompiled header, so a file that misses an #include fails here.

Call: einzeln.py BAUORDNER [JOBS]; BAUORDNER is configured with -DCMAKE_UNITY_BUILD=OFF and
-DCMAKE_EXPORT_COMPILE_COMMANDS=ON (nothing needs to be built). Prints each failing file with the
compiler's messages and exits 1 if one fails.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def befehl(eintrag):
    teile = shlex.split(eintrag["command"]) if "command" in eintrag else list(eintrag["arguments"])
    neu, i = [], 0
    while i < len(teile):
        t = teile[i]
        if t == "-include" and teile[i + 1].endswith("cmake_pch.hxx"):
            i += 2
            continue
        if t == "-o":
            i += 2
            continue
        if t == "-Winvalid-pch":
            i += 1
            continue
        neu.append("-fsyntax-only" if t == "-c" else t)
        i += 1
    return neu


def main(argv):
    bau = os.path.abspath(argv[1])
    jobs = int(argv[2]) if len(argv) > 2 else os.cpu_count()
    quelle = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    quelle = os.path.realpath(quelle) + os.sep
    with open(os.path.join(bau, "compile_commands.json"), encoding="utf-8") as f:
        eintraege = [e for e in json.load(f)
                     if os.path.realpath(os.path.join(e["directory"], e["file"])).startswith(quelle)]
    if not eintraege or any("/Unity/" in e["file"] for e in eintraege):
        print(f"{bau}: keine Einzelbefehle (mit -DCMAKE_UNITY_BUILD=OFF einrichten)", file=sys.stderr)
        return 2

    def uebersetzen(e):
        r = subprocess.run(befehl(e), cwd=e["directory"], capture_output=True, text=True)
        return e["file"], r.returncode, r.stdout + r.stderr

    fehler = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for datei, rc, text in pool.map(uebersetzen, eintraege):
            if rc != 0 or text.strip():
                fehler += 1
                print(f"== {os.path.relpath(datei, quelle)}\n{text}")
    print(f"{len(eintraege)} Dateien einzeln übersetzt, {fehler} mit Fehler oder Warnung")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
