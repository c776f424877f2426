#!/bin/sh
# Runs a command on a private D-Bus session bus that has its own gnome-keyring, with an unlocked login
# keyring in a throw-away home, so that Secret Service tests never reach the developer's keyring (nor
# need a desktop session: it works from a plain non-interactive shell, as root in CI too).
#
#   with-private-keyring.sh COMMAND [ARGS...]
#
# The command sees VESK_TEST_SECRET_SERVICE=1 and VESK_PRIVATE_KEYRING (the throw-away folder). The
# script answers the command's exit status, or 1 when the keyring could not be set up. The keyring
# daemon is stopped and the folder deleted when the command ends; the bus goes with dbus-run-session.
set -eu

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon gdbus; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-private-keyring: $tool is missing (scripts/install-deps installs it)" >&2
        exit 1
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/vesk-keyring.XXXXXX")
trap 'rm -rf "$root"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -p "$root/home" "$root/run" "$root/data" "$root/config" "$root/cache"
chmod 700 "$root" "$root/run"

# Runs inside the private session: the keyring daemon as a child of this shell (so it can be stopped
# and waited for), then the command.
inner='
log="$VESK_PRIVATE_KEYRING/keyring-daemon.log"
# A login keyring is created, and unlocked, with the password read from standard input.
printf %s vesk-test | gnome-keyring-daemon --foreground --unlock --components=secrets >"$log" 2>&1 &
daemon=$!

fail() {
    echo "with-private-keyring: $1" >&2
    cat "$log" >&2
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
    exit 1
}

# Whether the daemon still runs (a child that has exited stays a zombie until waited for).
running() {
    state=$(cut -d" " -f3 "/proc/$daemon/stat" 2>/dev/null) && [ "$state" != Z ]
}
seconds=0
until gdbus wait --session --timeout 1 org.freedesktop.secrets >/dev/null 2>&1; do
    running || fail "gnome-keyring-daemon ended before it took org.freedesktop.secrets"
    seconds=$((seconds + 1))
    [ "$seconds" -lt 30 ] || fail "gnome-keyring-daemon did not take org.freedesktop.secrets within 30 s"
done
locked=$(gdbus call --session --dest org.freedesktop.secrets \
    --object-path /org/freedesktop/secrets/aliases/default \
    --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked 2>&1) \
    || fail "the private keyring has no default collection: $locked"
[ "$locked" = "(<false>,)" ] || fail "the default collection of the private keyring is locked: $locked"

status=0
"$@" || status=$?
kill "$daemon" 2>/dev/null
wait "$daemon" 2>/dev/null
exit "$status"
'

status=0
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY -u GNOME_KEYRING_CONTROL -u SSH_AUTH_SOCK \
    HOME="$root/home" \
    XDG_RUNTIME_DIR="$root/run" \
    XDG_DATA_HOME="$root/data" \
    XDG_CONFIG_HOME="$root/config" \
    XDG_CACHE_HOME="$root/cache" \
    VESK_PRIVATE_KEYRING="$root" \
    VESK_TEST_SECRET_SERVICE=1 \
    dbus-run-session -- sh -c "$inner" with-private-keyring "$@" </dev/null || status=$?
exit "$status"
