#!/usr/bin/env python3
"""Holds the include rules over every file under src/ (run by ctest as `einbinderegeln`).

Every file below a folder is read, in subfolders too, as CMake compiles every file below it
(GLOB_RECURSE); platform/ has none, its two floors take only the files directly in it.

1. An #include of a project header names a header of the file's own folder (plain, or
   "<ordner>/…/x.h" by its path under src/) or "<ordner>/…/x.h" of a folder its library may use;
   never a path with "..". The lower floor of platform/ includes none of the widget floor's headers.
2. Within a folder no file includes one that builds on it: the graph of the folder's files (x.h and
   x.cpp are one node, named by its path in the folder) has no loop.

Call: einbinderegeln.py SRC WIDGETMUSTER ORDNER=ERLAUBT... where WIDGETMUSTER and ERLAUBT are
comma lists (the floor patterns, the folders a library's arrows reach); platform_widgets names the
upper floor of platform/. Prints every violation and exits 1 if there is one.
"""
import fnmatch
import os
import re
import sys

EINBINDUNG = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def liste(text):
    return [t for t in text.split(",") if t]


def main(argv):
    quelle, muster = argv[1], liste(argv[2])
    erlaubt = {}
    for arg in argv[3:]:
        name, _, ordner = arg.partition("=")
        erlaubt[name] = set(liste(ordner))
    ordnerliste = sorted(d for d in os.listdir(quelle) if os.path.isdir(os.path.join(quelle, d)))

    def oben(datei):
        return any(fnmatch.fnmatch(datei, m + ".*") for m in muster)

    def stockwerk(ordner, datei):
        # The library a file belongs to, named as in the arrows.
        if ordner == "platform" and oben(datei):
            return "platform_widgets"
        return ordner

    fehler = []
    for ordner in ordnerliste:
        pfad = os.path.join(quelle, ordner)
        # every file below the folder, by its path in it ("x.h", "unter/y.cpp"), as CMake finds them
        dateien = sorted(
            os.path.relpath(os.path.join(d, f), pfad).replace(os.sep, "/")
            for d, _, namen in os.walk(pfad) for f in namen if f.endswith((".h", ".cpp")))
        kanten = {}
        for datei in dateien:
            if ordner == "platform" and "/" in datei:
                fehler.append(f"{ordner}/{datei}: platform/ hat keine Unterordner (CMake übersetzt sie nicht)")
                continue
            bibliothek = stockwerk(ordner, datei)
            if bibliothek not in erlaubt:
                fehler.append(f"{ordner}/{datei}: keine Pfeile für {bibliothek} bekannt")
                continue
            knoten = os.path.splitext(datei)[0]
            hier = os.path.dirname(datei)  # the file's own subfolder, "" directly in the folder
            with open(os.path.join(pfad, datei), encoding="utf-8") as f:
                text = f.read()
            for klammer, ziel in EINBINDUNG.findall(text):
                schluss = '"' if klammer == '"' else ">"
                ort = f"{ordner}/{datei}: #include {klammer}{ziel}{schluss}"
                teile = ziel.split("/")
                if ".." in teile or "." in teile:
                    fehler.append(f"{ort}: Pfad mit '..' oder '.'")
                    continue
                if len(teile) == 1:
                    if klammer == "<":
                        continue  # a system or library header
                    # the compiler finds a plain name beside the including file
                    zielordner, zieldatei = ordner, "/".join(t for t in (hier, teile[0]) if t)
                    if not os.path.isfile(os.path.join(pfad, zieldatei)):
                        fehler.append(f"{ort}: kein Kopf des eigenen Ordners")
                        continue
                elif teile[0] in ordnerliste:
                    zielordner, zieldatei = teile[0], "/".join(teile[1:])
                    if not os.path.isfile(os.path.join(quelle, zielordner, zieldatei)):
                        fehler.append(f"{ort}: diesen Kopf gibt es unter src/ nicht")
                        continue
                else:
                    if klammer == '"':
                        fehler.append(f"{ort}: kein Ordner unter src/")
                    continue
                zielbibliothek = stockwerk(zielordner, zieldatei)
                if zielbibliothek != bibliothek and zielbibliothek not in erlaubt[bibliothek]:
                    fehler.append(f"{ort}: {bibliothek} darf {zielbibliothek} nicht benutzen")
                    continue
                ziel_knoten = os.path.splitext(zieldatei)[0]
                if zielordner == ordner and ziel_knoten != knoten:
                    kanten.setdefault(knoten, set()).add(ziel_knoten)
        for weg, teil in schleifen(kanten):
            fehler.append(f"{ordner}: Schleife {' -> '.join(weg)} (verbunden: {', '.join(sorted(teil))})")
    for f in fehler:
        print(f)
    return 1 if fehler else 0


def schleifen(kanten):
    """One loop per strongly connected part of more than one node (Tarjan), shortest found by search."""
    index, tief, stapel, auf, teile = {}, {}, [], set(), []

    def besuche(v):
        index[v] = tief[v] = len(index)
        stapel.append(v)
        auf.add(v)
        for w in sorted(kanten.get(v, ())):
            if w not in index:
                besuche(w)
                tief[v] = min(tief[v], tief[w])
            elif w in auf:
                tief[v] = min(tief[v], index[w])
        if tief[v] == index[v]:
            teil = []
            while True:
                w = stapel.pop()
                auf.discard(w)
                teil.append(w)
                if w == v:
                    break
            if len(teil) > 1:
                teile.append(set(teil))

    for v in sorted(kanten):
        if v not in index:
            besuche(v)
    ergebnis = []
    for teil in teile:
        start = min(teil)
        # Breadth-first from start back to start inside the part: the shortest loop through it.
        weg = {start: [start]}
        offen = [start]
        gefunden = None
        while offen and not gefunden:
            naechste = []
            for v in offen:
                for w in sorted(kanten.get(v, ()) & teil):
                    if w == start:
                        gefunden = weg[v] + [start]
                        break
                    if w not in weg:
                        weg[w] = weg[v] + [w]
                        naechste.append(w)
                if gefunden:
                    break
            offen = naechste
        ergebnis.append((gefunden, teil))
    return ergebnis


if __name__ == "__main__":
    sys.exit(main(sys.argv))
