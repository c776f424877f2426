#!/bin/bash
# Runs scripts/install-app as if through sudo, with stand-ins for id, getent and runuser first in PATH and a
# scratch build whose desktop-integration tool records what it was asked and in which home: installing and
# uninstalling use the home of the user who ran sudo (not root's), and run the copy and the desktop's parts
# as that user; a run without sudo keeps its own home and switches to nobody.
# The script's root-only steps must not reach this machine: as root, the test runs itself as nobody.
#   install-app.sh <scripts/install-app>
set -u
if [ "$(id -u)" -eq 0 ]; then
  scratch=$(mktemp -d)
  cp "$0" "$scratch/install-app.sh"
  cp "$1" "$scratch/install-app"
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
mkdir -p "$stubs" "$user_home" "$root_home" "$build/tools" "$build/Vesk Redav.app/Contents"
echo '<plist/>' > "$build/Vesk Redav.app/Contents/Info.plist"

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
chmod +x "$stubs"/* "$build/tools/vesk-desktop-integration"

# run [VAR=value…] [argument…]: the script in a clean environment, root's HOME as sudo leaves it.
run() {
  local vars=()
  while [ "$#" -gt 0 ] && [[ "$1" == *=* ]]; do
    vars+=("$1")
    shift
  done
  env -i PATH="$stubs:/usr/bin:/bin" HOME="$root_home" "${vars[@]}" bash "$script" "$@"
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

# Without sudo: the user's own home, and nobody switched to.
: > "$tmp/tool.log"
: > "$tmp/runuser.log"
run STUB_UID=4242 --uninstall "$build" 2>"$tmp/err" || fail "the plain uninstall ended with $?: $(cat "$tmp/err")"
grep -qxF "HOME=$root_home uninstall" "$tmp/tool.log" || fail "the plain uninstall: $(cat "$tmp/tool.log")"
[ -s "$tmp/runuser.log" ] && fail "switched user without sudo"
exit "$status"
