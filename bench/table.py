#!/usr/bin/env python3
"""Prints the benchmark table (markdown) from the results bench/run collected.

Usage: table.py RESULT_DIR. The folder holds Google Benchmark JSON output
(arcsnd.json, catalogue.json, rom_list.json, audit.json) and the JSON that
app_runs.py printed (startup_big.json, startup_demo.json, startup_dats.json,
cpu.json). A missing or failed measurement gives its row a note instead of
numbers.
"""
import json
import os
import sys


def load(folder, name):
    try:
        with open(os.path.join(folder, name)) as file:
            return json.load(file)
    except (OSError, ValueError):
        return None


def bench(results, name):
    """One benchmark's record by its name (a name ending in "/" matches the
    first one it begins), None when it did not run or failed."""
    if not results:
        return None
    for record in results.get("benchmarks", []):
        full = record.get("name", "")
        found = full.startswith(name) if name.endswith("/") else full == name
        if found and record.get("run_type", "iteration") == "iteration":
            return None if record.get("error_occurred") else record
    return None


def ms(record, field="cpu_time"):
    if not record:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[record.get("time_unit", "ns")]
    return record[field] * scale


def number(value):
    if value is None:
        return "—"
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value >= 0.1:
        return f"{value:.2f}"
    return f"{value:.2g}"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, measurement, wicket, baseline, unit, note):
        if wicket is None:
            note = "not measured: see the messages of bench/run"
        self.rows.append((measurement, wicket if isinstance(wicket, str) else number(wicket),
                          baseline if isinstance(baseline, str) else number(baseline), unit, note))

    def print(self):
        print("| measurement | Wicket | baseline | unit | note |")
        print("|---|---:|---:|---|---|")
        for row in self.rows:
            print("| " + " | ".join(row) + " |")


def render_rows(table, arcsnd):
    for kind, set_name in (("psg", "alphsqd"), ("fm", "kngtrd"), ("pcm", "gstrm")):
        record = bench(arcsnd, f"BM_Render/{kind}")
        speed = record["x_realtime"] if record else None
        frames = f"; {number(speed * 44100 / 1e6)} M frames/s" if speed else ""
        table.add(f"engine render, {kind.upper()} board (`{set_name}` default song)", speed,
                  "1 (real time)", "× real time",
                  f"one core, 44.1 kHz stereo, normaliser on{frames}")


def catalogue_rows(table, arcsnd, catalogue):
    big = bench(arcsnd, "BM_BuildCatalogue/65536")
    demo = bench(arcsnd, "BM_BuildCatalogue/0")
    demo_games = int(demo["games"]) if demo else None
    table.add("catalogue build in the engine, 65,536 games", ms(big), ms(demo), "ms",
              f"baseline: the demo catalogue ({demo_games} games)")
    queries = bench(arcsnd, "BM_CatalogueQueries/65536")
    table.add("the player's catalogue queries through the C interface, 65,536 games", ms(queries),
              ms(bench(arcsnd, "BM_CatalogueQueries/0")), "ms", "baseline: the demo catalogue")
    table.add("`BuildCatalogue` (the player's catalogue), 65,536 games",
              ms(bench(catalogue, "BM_BuildCatalogue")), "—", "ms",
              "from an engine stub that answers at once")
    return demo_games


def list_rows(table, rom_list):
    table.add("`UpdateListView`, 65,536 games", ms(bench(rom_list, "BM_WindowUpdateListView/65536")),
              ms(bench(rom_list, "BM_WindowUpdateListView/2000")), "ms",
              "all games, sorted by title; filter, sort, model reset, selection; baseline: 2,000 games")
    table.add("filter \"Namco\" + available, sort by title, 65,536 games",
              ms(bench(rom_list, "BM_FilterSortNamcoAvailable/65536")),
              ms(bench(rom_list, "BM_FilterSortNamcoAvailable/2000")), "ms",
              "filter and sort alone; baseline: 2,000 games")
    table.add("search field keystroke, 65,536 games (goal < 50 ms)",
              ms(bench(rom_list, "BM_WindowSearchKeystroke/65536")),
              ms(bench(rom_list, "BM_WindowSearchKeystroke/2000")), "ms",
              "typing \"dragon nam\": fold, match, filter, sort, model reset; baseline: 2,000 games")
    table.add("search index, 65,536 games", ms(bench(rom_list, "BM_SearchIndexBuild/65536")),
              ms(bench(rom_list, "BM_SearchIndexBuild/2000")), "ms",
              "titles, set names and makers folded once, on the first search")


def startup_rows(table, big, demo, demo_games, dats=None):
    if big and demo:
        note = (f"exec to the player window mapped (Xvfb, xdotool polling every 5 ms), median of "
                f"{len(big['runs_ms'])} warm starts; CPU time used by then "
                f"{number(big['median_cpu_ms'])} ms / {number(demo['median_cpu_ms'])} ms; "
                f"first start (no status cache yet) "
                f"{number(big['first_ms'])} ms / {number(demo['first_ms'])} ms; "
                f"baseline: the demo library ({demo_games} games)")
        table.add("start-up to the shown player window, 65,536 games", big["median_ms"],
                  demo["median_ms"], "ms", note)
    else:
        table.add("start-up to the shown player window, 65,536 games", None, "—", "ms",
                  "")
    if dats and demo:
        note = (f"as above, the games being music packs of one generated DAT "
                f"({number(dats['dat_mb'])} MB) read at start, the demo games hidden; CPU time "
                f"used by then {number(dats['median_cpu_ms'])} ms; first start "
                f"{number(dats['first_ms'])} ms; baseline: the demo library")
        table.add("start-up to the shown player window, 65,536 packs from a DAT",
                  dats["median_ms"], demo["median_ms"], "ms", note)
    else:
        table.add("start-up to the shown player window, 65,536 packs from a DAT", None, "—",
                  "ms", "")


def ratio(top, bottom):
    return top / bottom if top is not None and bottom else None


def rescan_rows(table, audit):
    """Wall times of one run side by side: the full rescan on every core, the
    first rescan of a session, the same library unchanged (zips from the zip
    cache, unchanged ones vouched for by the folder watch), a single-threaded libzip
    open-and-list of the same zips (the floor of one core) and Python's
    zipfile doing the same audit."""
    for sets, files in ((10000, 8), (500, 128)):
        suffix = f"sets:{sets}/files:{files}/"
        full = bench(audit, f"BM_RescanIndexed/{suffix}")
        first = bench(audit, f"BM_RescanFirst/{suffix}")
        unchanged = bench(audit, f"BM_RescanUnchanged/{suffix}")
        floor = bench(audit, f"BM_LibzipFloor/{suffix}")
        python = bench(audit, f"BM_PythonZipfile/{suffix}")
        full_ms, floor_ms, python_ms = ms(full, "real_time"), ms(floor, "real_time"), ms(python, "real_time")
        faster = ratio(python_ms, full_ms)
        table.add(f"full rescan, {sets:,} sets of {files} files", full_ms, floor_ms, "ms",
                  f"{number(ratio(full_ms, floor_ms))} × the floor (goal ≤ 0.75); "
                  f"Python `zipfile` {number(python_ms)} ms, {number(faster)} × slower (goal ≥ 2.5); "
                  f"CPU {number(ms(full))} ms / floor {number(ms(floor))} ms; baseline: one thread "
                  "of libzip opening and listing every zip; generated library, 5 % damaged, 5 % missing; "
                  "the engine's answers and the zip cache kept from the rescan before, as \"&Full Rescan\"")
        first_ms = ms(first, "real_time")
        table.add(f"first rescan of a session, {sets:,} sets of {files} files", first_ms, floor_ms,
                  "ms", f"{number(ratio(first_ms, floor_ms))} × the floor; CPU {number(ms(first))} ms; "
                  "the engine asked about every set, no zip cache")
        unchanged_ms = ms(unchanged, "real_time")
        table.add(f"rescan of the same {sets:,} sets unchanged", unchanged_ms, floor_ms, "ms",
                  f"{number(ratio(unchanged_ms, floor_ms))} × the floor (goal ≤ 0.1); "
                  f"CPU {number(ms(unchanged))} ms; no zip opened or looked at and no set judged "
                  "again: the watch on the ROM folder saw no change; the engine's answers kept "
                  "from the first rescan")


def per_round(rounds, player, field):
    """One figure of every round, "a / b"; None when a round lacks it."""
    values = [(run.get(player) or {}).get(field) for run in rounds]
    if not values or any(value is None for value in values):
        return None
    return " / ".join(number(value) for value in values)


def cpu_rows(table, cpu, mpv_note):
    title = "CPU while playing (window showing, meter and ticker running)"
    if not cpu or not cpu.get("rounds"):
        table.add(title, None, "—", "% of one core", "")
        return
    rounds = cpu["rounds"]
    loads = per_round(rounds, "wicket", "load")
    setting = (f"`alphsqd` song 4 (its title scrolls), {cpu['seconds']:.0f} s a run, {len(rounds)} rounds "
               f"(one figure each, runs one after the other), load average at each Wicket run "
               f"{loads}; utime+stime from /proc, the X server's work not counted")
    for player, label, unit_note in (
            ("audacious", "Audacious headless",
             "`audacious -H`, SDL output with the dummy driver"),
            ("audacious_window", "Audacious with its window open",
             "`audacious` showing its window on the same kind of Xvfb, SDL dummy output"),
            ("mpv", "mpv", "`mpv --no-video --ao=null`")):
        baseline = per_round(rounds, player, "percent")
        if baseline is None:
            baseline = (mpv_note if player == "mpv" else None) or f"skipped: {label} did not run"
        table.add(f"{title}, beside {label}", per_round(rounds, "wicket", "percent"), baseline,
                  "% of one core",
                  f"{setting}; Wicket: SDL dummy audio under Xvfb; baseline: {unit_note} "
                  "playing the song rendered to WAV")
    table.add("peak resident memory while playing",
              per_round(rounds, "wicket", "peak_rss_mib"),
              " ; ".join(f"{name} {per_round(rounds, player, 'peak_rss_mib') or '—'}"
                         for player, name in (("audacious", "Audacious -H"),
                                              ("audacious_window", "Audacious window"),
                                              ("mpv", "mpv"))),
              "MiB", "VmHWM from /proc at the end of each run above, one figure a round")


def main(argv):
    folder = argv[1]
    arcsnd = load(folder, "arcsnd.json")
    table = Table()
    render_rows(table, arcsnd)
    demo_games = catalogue_rows(table, arcsnd, load(folder, "catalogue.json"))
    list_rows(table, load(folder, "rom_list.json"))
    startup_rows(table, load(folder, "startup_big.json"), load(folder, "startup_demo.json"),
                 demo_games, load(folder, "startup_dats.json"))
    rescan_rows(table, load(folder, "audit.json"))
    mpv_note = None
    if os.path.exists(os.path.join(folder, "mpv_skipped")):
        with open(os.path.join(folder, "mpv_skipped")) as file:
            mpv_note = file.read().strip()
    cpu_rows(table, load(folder, "cpu.json"), mpv_note)
    table.print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
