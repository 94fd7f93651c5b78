#!/bin/sh
# Runs a command on the current X display, or on a private virtual display when none is set.
# The virtual display is started for this command only and stopped when it ends.
if [ -n "$DISPLAY" ]; then
    exec "$@"
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb: no DISPLAY is set and Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi
fifo=$(mktemp -u "${TMPDIR:-/tmp}/orna-xvfb.XXXXXX")
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r number <"$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
    echo "with-xvfb: the virtual display did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
