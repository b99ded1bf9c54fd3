#!/usr/bin/env bash
# Installs the build into a temporary prefix made read-only, as a package
# does, and runs the program from there with a home of its own: --version
# answers, a headless start and quit writes the settings and the ROM statuses
# into the XDG folders and nothing into the prefix, the pack tool adds its
# folder to those settings, and changed settings survive a restart.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}

fail() {
    echo "install test: $*" >&2
    exit 1
}

work=$(mktemp -d /tmp/wicket-install.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install failed: $(cat "$work/install.log")"
chmod -R a-w "$prefix"
find "$prefix" | sort >"$work/before"

wicket=$prefix/bin/wicket
[[ -x $wicket ]] || fail "no $wicket"
"$wicket" --version | grep -qx 'Wicket v[0-9.]*' || fail "--version did not answer"

mkdir -p "$work/home" "$work/config" "$work/data"
mkdir -m 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
unset DBUS_SESSION_BUS_ADDRESS

# Starts the program, waits for its single-instance socket, lets its windows
# come up, and asks it to end as a desktop's logout would.
start_and_quit() {
    "$wicket" >"$work/wicket.log" 2>&1 &
    local pid=$! i
    for ((i = 0; i < 200; i++)); do
        compgen -G "$work/runtime/wicket-*.socket" >/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    sleep 1
    kill -TERM "$pid" 2>/dev/null || fail "the program ended by itself: $(cat "$work/wicket.log")"
    wait "$pid" || fail "the program ended with status $?: $(cat "$work/wicket.log")"
}

settings=$work/config/wicket/wicket.ini
start_and_quit
[[ -f $settings ]] || fail "no settings in XDG_CONFIG_HOME: $(find "$work" -name wicket.ini)"
[[ -f $work/data/wicket/romstatus.ini ]] || fail "no ROM statuses in XDG_DATA_HOME"
grep -q "^WAV_PATH:=$work/home/Music/Wicket"$'\r'"\$" "$settings" || fail "WAV folder: $(grep WAV_PATH "$settings")"
find "$prefix" | sort | diff "$work/before" - || fail "the program wrote into its prefix"

# The pack tool beside the installed player writes the user's folders too.
mkdir "$work/packs"
"$prefix/lib/wicket/arcsnd-dat" --add-rom-folder "$work/packs" >"$work/dat.log" 2>&1 ||
    fail "arcsnd-dat failed: $(cat "$work/dat.log")"
grep -q "^ROM_PATH:=.*;$work/packs"$'\r'"\$" "$settings" || fail "arcsnd-dat: $(grep ROM_PATH "$settings")"

sed -i 's/^NORMALIZE:=ON/NORMALIZE:=OFF/' "$settings"
start_and_quit
grep -q '^NORMALIZE:=OFF' "$settings" || fail "a changed setting was lost at the restart"
grep -q "^ROM_PATH:=.*;$work/packs"$'\r'"\$" "$settings" || fail "the pack folder was lost at the restart"
find "$prefix" | sort | diff "$work/before" - || fail "the program wrote into its prefix"
echo "install test: passed"
