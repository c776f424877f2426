#!/bin/bash
# Runs scripts/install-app as if through sudo, with stand-ins for id, getent, runuser and systemd-notify
# first in PATH and a scratch build whose desktop-integration tool records what it was asked and in which
# home: installing and uninstalling use the home of the user who ran sudo (not root's), and run the copy
# and the desktop's parts as that user; a run without sudo keeps its own home and switches to nobody.
# Root runs the daemon's remove-units only from a program only root can change. scripts/run-app (beside
# install-app) through sudo installs into root's own folder and runs that copy.
# The script's root-only steps must not reach this machine: as root, the test runs itself as nobody.
#   install-app.sh <scripts/install-app>
set -u
if [ "$(id -u)" -eq 0 ]; then
  scratch=$(mktemp -d)
  cp "$0" "$scratch/install-app.sh"
  cp "$1" "$scratch/install-app"
  cp "$(dirname "$1")/run-app" "$scratch/run-app"
  chown -R 65534:65534 "$scratch"
  setpriv --reuid=65534 --regid=65534 --clear-groups bash "$scratch/install-app.sh" "$scratch/install-app"
  status=$?
  rm -rf "$scratch"
  exit "$status"
fi

script="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

stubs="$tmp/stubs"
user_home="$tmp/home/alice"
root_home="$tmp/root"
build="$tmp/build"
mkdir -p "$stubs" "$user_home" "$root_home" "$build/tools" "$build/Vesk Redav.app/Contents/MacOS"
echo '<plist/>' > "$build/Vesk Redav.app/Contents/Info.plist"
printf '#!/bin/sh\nexit 0\n' > "$build/Vesk Redav.app/Contents/MacOS/Vesk Redav"
chmod +x "$build/Vesk Redav.app/Contents/MacOS/Vesk Redav"

# "root" unless told otherwise; alice is 4242.
cat > "$stubs/id" <<'EOF'
#!/bin/sh
[ "$*" = "-u" ] && { echo "${STUB_UID:-0}"; exit 0; }
[ "$*" = "-u alice" ] && { echo 4242; exit 0; }
exec /usr/bin/id "$@"
EOF
cat > "$stubs/getent" <<EOF
#!/bin/sh
[ "\$*" = "passwd alice" ] && { echo "alice:x:4242:4242::$user_home:/bin/sh"; exit 0; }
exit 2
EOF
# Records how it was asked, then runs the command as it is.
cat > "$stubs/runuser" <<EOF
#!/bin/sh
echo "\$*" >> "$tmp/runuser.log"
while [ "\$#" -gt 0 ] && [ "\$1" != "--" ]; do shift; done
shift
exec "\$@"
EOF
cat > "$build/tools/vesk-desktop-integration" <<EOF
#!/bin/sh
echo "HOME=\$HOME \$*" >> "$tmp/tool.log"
[ "\$1" = polkit-policy ] && exit 1
exit 0
EOF
# A machine booted with systemd, so that the daemon's units are removed.
printf '#!/bin/sh\nexit 0\n' > "$stubs/systemd-notify"
chmod +x "$stubs"/* "$build/tools/vesk-desktop-integration"

# run_script <script> [VAR=value…] [argument…]: the script in a clean environment, root's HOME as sudo
# leaves it; run [VAR=value…] [argument…]: install-app so.
run_script() {
  local program=$1 vars=()
  shift
  while [ "$#" -gt 0 ] && [[ "$1" == *=* ]]; do
    vars+=("$1")
    shift
  done
  env -i PATH="$stubs:/usr/bin:/bin" HOME="$root_home" "${vars[@]}" bash "$program" "$@"
}
run() {
  run_script "$script" "$@"
}

# Installed through sudo: into alice's folder, by alice, her desktop entries written in her home.
installed="$user_home/.local/share/VeskRedav/System/Applications/Vesk Redav.app"
out=$(run SUDO_USER=alice "$build" 2>"$tmp/err") || fail "the install ended with $?: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | tail -n 1)" = "$installed/Contents/MacOS/Vesk Redav" ] || fail "printed $out"
[ -f "$installed/Contents/Info.plist" ] || fail "no copy in alice's folder"
[ -z "$(ls -A "$root_home")" ] || fail "root's home was written: $(ls -A "$root_home")"
grep -qxF "HOME=$user_home install $installed" "$tmp/tool.log" || fail "the entries: $(cat "$tmp/tool.log")"
grep -q "^HOME=$root_home" "$tmp/tool.log" && fail "the tool ran in root's home"
grep -qv "^-u alice -- env HOME=$user_home " "$tmp/runuser.log" && fail "not as alice: $(cat "$tmp/runuser.log")"
grep -qF "cp -a $build/Vesk Redav.app" "$tmp/runuser.log" || fail "the copy was not alice's: $(cat "$tmp/runuser.log")"

# Uninstalled through sudo: alice's installed copy is found and taken off her desktop. (Its status is
# left alone: the root-only steps that follow, run here as nobody, fail where polkit's file exists.)
: > "$tmp/tool.log"
run SUDO_USER=alice --uninstall "$build" 2>"$tmp/err"
grep -qxF "HOME=$user_home uninstall $installed" "$tmp/tool.log" || fail "the uninstall: $(cat "$tmp/tool.log")"

# Uninstalled as root, the daemon's remove-units runs only from a program only root can change. Alice's
# copy is hers (here: nobody's), and so is this build: neither runs, and the script says the units stay.
daemon="$installed/Contents/MacOS/VeskRuzavRuzav"
build_daemon="$build/Vesk Redav.app/Contents/MacOS/VeskRuzavRuzav"
printf '#!/bin/sh\necho "$0 $*" >> "%s"\n' "$tmp/daemon.log" > "$daemon"
cp "$daemon" "$build_daemon"
chmod +x "$daemon" "$build_daemon"
run SUDO_USER=alice --uninstall "$build" 2>"$tmp/err" && fail "the uninstall that left the units succeeded"
grep -q "the root daemon's system units stay" "$tmp/err" || fail "no word of the units: $(cat "$tmp/err")"
[ -e "$tmp/daemon.log" ] && fail "root ran a program others can change: $(cat "$tmp/daemon.log")"
# A build whose daemon only root can change (here: a root-owned program that leaves a trace, touch, which
# makes a file named after its argument) is run, not alice's copy.
ln -sf "$(command -v touch)" "$build_daemon"
mkdir "$tmp/work"
(cd "$tmp/work" && run SUDO_USER=alice --uninstall "$build" 2>"$tmp/err")
[ -e "$tmp/work/remove-units" ] || fail "the root-owned daemon did not remove the units: $(cat "$tmp/err")"
grep -q "system units stay" "$tmp/err" && fail "the units said to stay: $(cat "$tmp/err")"
[ -e "$tmp/daemon.log" ] && fail "root ran alice's copy: $(cat "$tmp/daemon.log")"
rm -f "$build_daemon"

# run-app through sudo installs into root's own folder, as root, and runs and watches that copy.
mkdir "$tmp/scripts"
cp "$script" "$(dirname "$script")/run-app" "$tmp/scripts/"
printf '#!/bin/sh\necho "$*" > "%s"\n' "$tmp/run.log" > "$tmp/scripts/with-account-service"
chmod +x "$tmp/scripts/with-account-service"
: > "$tmp/runuser.log"
root_installed="$root_home/.local/share/VeskRedav/System/Applications/Vesk Redav.app/Contents/MacOS/Vesk Redav"
run_script "$tmp/scripts/run-app" SUDO_USER=alice DISPLAY=:99 DBUS_SESSION_BUS_ADDRESS=unix:path=/nowhere "$build" \
  2>"$tmp/err" || fail "run-app ended with $?: $(cat "$tmp/err")"
[ -x "$root_installed" ] || fail "no copy in root's folder: $(cat "$tmp/err")"
[ "$(cat "$tmp/run.log" 2>/dev/null)" = "--while-running $root_installed $build $root_installed" ] ||
  fail "run-app ran: $(cat "$tmp/run.log" 2>/dev/null)"
[ -s "$tmp/runuser.log" ] && fail "run-app switched to alice: $(cat "$tmp/runuser.log")"

# Without sudo: the user's own home, and nobody switched to.
rm -rf "$root_home"/.local
: > "$tmp/tool.log"
: > "$tmp/runuser.log"
run STUB_UID=4242 --uninstall "$build" 2>"$tmp/err" || fail "the plain uninstall ended with $?: $(cat "$tmp/err")"
grep -qxF "HOME=$root_home uninstall" "$tmp/tool.log" || fail "the plain uninstall: $(cat "$tmp/tool.log")"
[ -s "$tmp/runuser.log" ] && fail "switched user without sudo"
exit "$status"
