#!/usr/bin/env python3
"""Measures the real player program under a private X server.

  app_runs.py startup APP_DIR GAMES RUNS [dats]
      Time from exec to the player window being mapped, for a fresh copy of
      APP_DIR with the engine reporting GAMES games (0: the demo library).
      With "dats" the GAMES games are music packs of a generated DAT in the
      copy's "dats" folder instead (startup_dat.py; the demo games hidden).
      One unmeasured start first (it builds the ROM status cache and warms
      the file cache), then RUNS measured starts; their median wall time and
      the median CPU time the program had used by then.
  app_runs.py cpu APP_DIR SET SECONDS WAV [ROUNDS]
      CPU use and peak resident memory of the player while it plays SET's
      default song with its window showing and its level meter and ticker
      running, then of mpv (--no-video) and of Audacious (headless, SDL's
      dummy output, as the player's) playing WAV (the same song, rendered by
      the engine), each over SECONDS; ROUNDS times (2), the machine's load
      noted with every run. Run under dbus-run-session: the player's playing
      state is checked over its media-player interface.

Prints one JSON object on stdout. Needs Xvfb, xdpyinfo and xdotool; playerctl
for cpu.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import startup_dat

PLAYER_TITLE = r"^Wicket v0\.5\.6"
# The title of alphsqd's song 4, the one after its default song: it scrolls.
TICKER_TITLE = "Into the Meadow"
BROWSER_TITLE = r"^ArcSnd "
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class Xvfb:
    """A private X server; DISPLAY names it while the block runs."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            # -noreset: by default the server resets whenever its last client
            # leaves (every xdotool poll), and a client connecting meanwhile fails.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # Wait until the server answers.
        deadline = time.monotonic() + 10
        while subprocess.run(["xdpyinfo", "-display", self.display], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline:
                raise RuntimeError(f"Xvfb {self.display} does not answer")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


def app_copy(app_dir, work, games_ini=""):
    """A copy of the app folder without the files a previous run left."""
    target = os.path.join(work, "app")
    shutil.copytree(app_dir, target, symlinks=True,
                    ignore=shutil.ignore_patterns("wicket.ini", "romstatus.ini", "waves"))
    if games_ini:
        with open(os.path.join(target, "wicket.ini"), "w", newline="\r\n") as ini:
            ini.write(games_ini)
    return target


def player_env(display, work, games):
    """`games`: a number of generated games, 0 for the demo library, "0" for
    none but the DATs' packs."""
    env = dict(os.environ)
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy",
               # The single-instance socket lives in the temporary folder: a
               # player someone else runs on this machine is left alone.
               TMPDIR=work)
    env.pop("WAYLAND_DISPLAY", None)
    if games:
        env["ARCSND_DEMO_GAMES"] = str(games)
    else:
        env.pop("ARCSND_DEMO_GAMES", None)
    return env


def find_window(env, title):
    """The id of a mapped window whose title matches, or None."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                            env=env, capture_output=True, text=True)
    ids = result.stdout.split()
    return ids[0] if result.returncode == 0 and ids else None


def start_player(app, env, log):
    """Starts the program; its output goes to the file `log`."""
    with open(log, "ab") as output:
        return subprocess.Popen([os.path.join(app, "wicket")], env=env, stdout=output,
                                stderr=subprocess.STDOUT)


def wait_window(env, title, process, timeout_s, log):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        window = find_window(env, title)
        if window:
            return window
        if process.poll() is not None:
            with open(log, errors="replace") as output:
                said = output.read()[-2000:]
            raise RuntimeError(f"the program ended (exit {process.returncode}) before {title} "
                               f"showed; it said:\n{said}")
        time.sleep(0.005)
    raise RuntimeError(f"no window {title} after {timeout_s} s")


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def startup(app_dir, games, runs, from_dats=False):
    with tempfile.TemporaryDirectory(prefix="wicket-bench-") as work, Xvfb() as x:
        app = app_copy(app_dir, work)
        if from_dats:
            os.makedirs(os.path.join(app, "dats"), exist_ok=True)
            startup_dat.write_dat(os.path.join(app, "dats", "packs.dat"), games)
            dat_bytes = os.path.getsize(os.path.join(app, "dats", "packs.dat"))
        env = player_env(x.display, work, "0" if from_dats else games)
        times_ms = []
        cpu_ms = []
        for run in range(runs + 1):
            start = time.monotonic()
            log = os.path.join(work, "player.log")
            process = start_player(app, env, log)
            wait_window(env, PLAYER_TITLE, process, 120, log)
            elapsed_ms = (time.monotonic() - start) * 1000
            used_ms = cpu_ticks(process.pid) * 1000 / CLOCK_TICKS
            stop(process)
            if run:
                times_ms.append(elapsed_ms)
                cpu_ms.append(used_ms)
            else:
                first_ms = elapsed_ms
    result = {"games": games, "median_ms": statistics.median(times_ms), "runs_ms": times_ms,
              "median_cpu_ms": statistics.median(cpu_ms), "first_ms": first_ms}
    if from_dats:
        result["dat_mb"] = dat_bytes / 1e6
    return result


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return None


def load_average():
    with open("/proc/loadavg") as loadavg:
        return float(loadavg.read().split()[0])


def cpu_use(pid, seconds):
    """Share of one core the process used over `seconds` (utime + stime), its
    peak resident memory by then, and the machine's load when it began."""
    load = load_average()
    ticks = cpu_ticks(pid)
    start = time.monotonic()
    time.sleep(seconds)
    used = cpu_ticks(pid) - ticks
    percent = 100.0 * used / CLOCK_TICKS / (time.monotonic() - start)
    return {"percent": percent, "peak_rss_mib": peak_rss_mib(pid), "load": load}


def player_status(env):
    result = subprocess.run(["playerctl", "-p", "wicket", "status"], env=env,
                            capture_output=True, text=True)
    return result.stdout.strip()


def player_title(env):
    result = subprocess.run(["playerctl", "-p", "wicket", "metadata", "xesam:title"], env=env,
                            capture_output=True, text=True)
    return result.stdout.strip()


def key(env, window, keys):
    subprocess.run(["xdotool", "windowfocus", window], env=env, check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "key", "--clearmodifiers", keys], env=env, check=True)


def wicket_cpu(app_dir, set_name, seconds):
    with tempfile.TemporaryDirectory(prefix="wicket-bench-") as work, Xvfb() as x:
        app = app_copy(app_dir, work, f"[Load Window]\nSELECT:={set_name}\n")
        env = player_env(x.display, work, 0)
        log = os.path.join(work, "player.log")
        process = start_player(app, env, log)
        try:
            player = wait_window(env, PLAYER_TITLE, process, 60, log)
            key(env, player, "ctrl+o")
            browser = wait_window(env, BROWSER_TITLE, process, 30, log)
            key(env, browser, "Return")
            deadline = time.monotonic() + 30
            while player_status(env) != "Playing":
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{set_name} is not playing: {player_status(env)!r}")
                time.sleep(0.1)
            # The next song, whose title is wider than the title line: the
            # ticker moves while measured, as well as the meter.
            key(env, player, "b")
            deadline = time.monotonic() + 10
            while TICKER_TITLE not in player_title(env):
                if time.monotonic() > deadline:
                    raise RuntimeError(f"not playing {TICKER_TITLE!r}: {player_title(env)!r}")
                time.sleep(0.1)
            time.sleep(1.5)  # past the title's first rest, the meter moving
            use = cpu_use(process.pid, seconds)
            if player_status(env) != "Playing":
                raise RuntimeError("the song stopped while measured")
            return use
        finally:
            stop(process)


def mpv_cpu(wav, seconds):
    if not shutil.which("mpv"):
        return None
    process = subprocess.Popen(["mpv", "--no-config", "--no-video", "--ao=null", "--really-quiet",
                                "--loop-file=inf", wav],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        if process.poll() is not None:
            raise RuntimeError(f"mpv ended (exit {process.returncode})")
        return cpu_use(process.pid, seconds)
    finally:
        process.terminate()
        process.wait()


def select_sdl_output(registry):
    """Makes SDL Audacious's output in its plugin registry, every other output off."""
    with open(registry) as file:
        lines = file.read().split("\n")
    kind = path = ""
    for number, line in enumerate(lines):
        words = line.split(" ", 1)
        if len(words) == 2 and words[0] in ("transport", "playlist", "input", "effect", "output",
                                            "visualization", "general", "iface"):
            kind, path = words
        elif line.startswith("enabled ") and kind == "output":
            lines[number] = "enabled 1" if path.endswith("/sdlout.so") else "enabled 0"
    with open(registry, "w") as file:
        file.write("\n".join(lines))


def audacious_cpu(wav, seconds, display=None):
    """Audacious headless, or with its window open on `display`."""
    if not shutil.which("audacious"):
        return None
    with tempfile.TemporaryDirectory(prefix="wicket-bench-audacious-") as work:
        env = dict(os.environ, XDG_CONFIG_HOME=work, SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        windowed = ["-H"] if display is None else []
        if display is not None:
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
        # A first start writes the plugin registry; its output choice is then
        # SDL's, with the dummy driver: Audacious's own null output.
        registry = os.path.join(work, "audacious", "plugin-registry")
        first = subprocess.Popen(["audacious", "-H"], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(registry) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.5)
        first.terminate()
        first.wait()
        select_sdl_output(registry)
        process = subprocess.Popen(["audacious", *windowed, wav], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(2 if display else 1)
            if process.poll() is not None:
                raise RuntimeError(f"audacious ended (exit {process.returncode})")
            return cpu_use(process.pid, seconds)
        finally:
            process.terminate()
            process.wait()


def cpu_rounds(app_dir, set_name, seconds, wav, rounds):
    """The players one after the other, `rounds` times."""
    results = []
    for _ in range(rounds):
        run = {"wicket": wicket_cpu(app_dir, set_name, seconds), "mpv": mpv_cpu(wav, seconds),
               "audacious": audacious_cpu(wav, seconds)}
        with Xvfb() as x:
            run["audacious_window"] = audacious_cpu(wav, seconds, x.display)
        results.append(run)
    return {"seconds": seconds, "rounds": results}


def main(argv):
    if len(argv) in (5, 6) and argv[1] == "startup" and argv[5:] in ([], ["dats"]):
        result = startup(argv[2], int(argv[3]), int(argv[4]), len(argv) == 6)
    elif len(argv) in (6, 7) and argv[1] == "cpu":
        rounds = int(argv[6]) if len(argv) == 7 else 2
        result = cpu_rounds(argv[2], argv[3], float(argv[4]), argv[5], rounds)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    json.dump(result, sys.stdout)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
