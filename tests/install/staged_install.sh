#!/usr/bin/env bash
# Installs the build into a staging folder as its package does (prefix /usr),
# checks the installed files and their desktop metadata, then starts the
# installed program offscreen as a new user would, from another folder: it
# must open its handbook with no error box, and close cleanly, writing its
# base and configuration into the user's folder only, when the system asks
# it to end.
#
#   staged_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2> /dev/null
  rm -rf "$stage"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$stage/root cmake --install "$build" --prefix /usr > "$stage/install.log" ||
  { cat "$stage/install.log"; fail "cmake --install"; }
usr=$stage/root/usr

echo "-- installed files"
# The libraries' folder is lib/tessarin, or lib/<arch>/tessarin when the
# build was configured for the /usr prefix.
actual=$(cd "$stage/root" && find . -type f -o -type l | sed -E 's#^\./##; s#^usr/lib/([^/]+/)?tessarin/#usr/lib/tessarin/#' | sort)
expected="usr/bin/Tessarin
usr/bin/tessarin-base
usr/lib/tessarin/libBase.so
usr/lib/tessarin/libDraw.so
usr/lib/tessarin/libSolver.so
usr/share/applications/org.tessarin.Tessarin.desktop
usr/share/icons/hicolor/scalable/apps/org.tessarin.Tessarin.svg
usr/share/metainfo/org.tessarin.Tessarin.metainfo.xml
usr/share/tessarin/Data.tob
usr/share/tessarin/Tessarin.tcf"
diff <(echo "$expected") <(echo "$actual") || fail "the installed files differ from the list (- expected, + installed)"

echo "-- desktop entry and metainfo"
desktop-file-validate "$usr/share/applications/org.tessarin.Tessarin.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$usr/share/metainfo/org.tessarin.Tessarin.metainfo.xml" ||
  fail "appstreamcli validate"

echo "-- libraries"
for binary in Tessarin tessarin-base; do
  links=$(ldd "$usr/bin/$binary")
  ! grep -q "not found" <<< "$links" || { echo "$links"; fail "$binary misses a library"; }
  ! grep -E "lib(Solver|Base|Draw)\.so" <<< "$links" | grep -v -q "=> $usr/" ||
    { echo "$links"; fail "$binary takes a library from outside its install"; }
  ! readelf -d "$usr/bin/$binary" | grep -E "R(UN)?PATH" | grep -q "$build" || fail "$binary keeps the build's library path"
done

echo "-- first start"
home=$stage/home
mkdir -p "$home"
user=$home/.config/Tessarin
shipped_sum=$(cd "$usr/share/tessarin" && sha256sum Data.tob Tessarin.tcf)
(cd / && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
  "$usr/bin/Tessarin" > "$stage/program.log" 2>&1) &
program_pid=$!
# The program copies the handbook into the user's folder once it has read its
# configuration; an error box would stop it before that.
for _ in $(seq 200); do
  [ -f "$user/Data.tob" ] && break
  kill -0 "$program_pid" 2> /dev/null || break
  sleep 0.1
done
[ -f "$user/Data.tob" ] || { cat "$stage/program.log"; fail "the program did not open its handbook (an error box?)"; }
sleep 0.5
kill -TERM "$program_pid"
status=
for _ in $(seq 200); do
  if ! kill -0 "$program_pid" 2> /dev/null; then
    wait "$program_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || { cat "$stage/program.log"; fail "the program did not close after SIGTERM"; }
program_pid=
[ "$status" -eq 0 ] || { cat "$stage/program.log"; fail "the program ended with status $status"; }

echo "-- what the program left"
[ "$(stat -c %s "$user/Tessarin.tcf")" -eq 348 ] || fail "the user's configuration is not one 348-byte record"
cmp -s <(head -c 16 "$user/Tessarin.tcf" | tail -c 15) <(printf '\005TCONF\010Data.tob') ||
  fail "the user's configuration does not name the handbook"
diff <("$usr/bin/tessarin-base" export "$usr/share/tessarin/Data.tob") \
  <("$usr/bin/tessarin-base" export "$user/Data.tob") > /dev/null ||
  fail "the handbook written back differs from the one installed"
[ "$(cd "$usr/share/tessarin" && sha256sum Data.tob Tessarin.tcf)" = "$shipped_sum" ] || fail "the installed files changed"
left=$(cd "$stage/root" && find . -newer "$stage/install.log" -type f)
[ -z "$left" ] || fail "the program wrote into its install: $left"
