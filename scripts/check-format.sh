#!/bin/sh
# Checks that every C++ file of the repository follows .clang-format; names the files that do not.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    reformat those files in place
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
unformatted=""
for file in $files; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
    echo "These files do not follow .clang-format (scripts/check-format.sh --fix reformats them):" >&2
    for file in $unformatted; do echo "  $file" >&2; done
    exit 1
fi
