#!/bin/sh
# Runs a command on a private virtual X display (Xvfb), started for this command only, whatever DISPLAY says: the
# tests that need an X server send keys and window-manager requests, read the screen and look windows up by their
# titles, which only a display of their own keeps to themselves.
#   scripts/with-xvfb.sh command [arguments...]
# Exits with the command's status; with 77 (the test runners' "skipped") when Xvfb is not installed. When
# interrupted (INT, TERM, HUP) it ends the command and the server before it exits.
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb: skipped, Xvfb is not installed (Debian package xvfb)" >&2
    exit 77
fi
fifo=$(mktemp -u "${TMPDIR:-/tmp}/orna-xvfb.XXXXXX")
mkfifo "$fifo" || exit 1
server=""
command=""
finish()
{
    [ -n "$command" ] && kill "$command" 2>/dev/null && wait "$command" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -f "$fifo"
}
trap 'finish; exit 130' INT
trap 'finish; exit 143' TERM
trap 'finish; exit 129' HUP

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r number <"$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
    echo "with-xvfb: the virtual display did not start" >&2
    finish
    exit 1
fi
DISPLAY=":$number" "$@" &
command=$!
wait "$command"
status=$?
command=""
finish
exit $status
