#!/bin/sh
# Runs one fuzz target of <build>/fuzz on its saved corpus and its seeds.
#   RunFuzzer.sh replay <fuzz folder> <name> <saved corpus>   each input once
#   RunFuzzer.sh fuzz   <fuzz folder> <name> <saved corpus>   ORNA_FUZZ_SECONDS with ORNA_FUZZ_WORKERS (3)
#   RunFuzzer.sh save   <fuzz folder> <name> <saved corpus>   adds to the saved corpus the inputs of a long run
#                                                             that reach code it does not
# A long run keeps what it finds in <fuzz folder>/found/<name> and a crashing input in
# <fuzz folder>/crashes/<name>-*. The last two run only from scripts/fuzz.sh (ORNA_FUZZ_SECONDS set): a test
# selection that happens to name them skips them (exit status 77) instead of fuzzing or writing the corpus.
set -eu
mode=$1 fuzz=$2 name=$3 saved=$4
if [ "$mode" != replay ] && [ -z "${ORNA_FUZZ_SECONDS:-}" ]; then
    echo "RunFuzzer: $mode runs from scripts/fuzz.sh only" >&2
    exit 77
fi
corpora=""
for folder in "$saved" "$fuzz/seeds/$name"; do
    [ -d "$folder" ] && corpora="$corpora $folder"
done
case $mode in
    replay)
        # shellcheck disable=SC2086
        exec "$fuzz/$name" -runs=0 -timeout=10 -rss_limit_mb=2048 $corpora ;;
    fuzz)
        mkdir -p "$fuzz/found/$name" "$fuzz/crashes"
        # shellcheck disable=SC2086
        exec "$fuzz/$name" -fork="${ORNA_FUZZ_WORKERS:-3}" -max_total_time="$ORNA_FUZZ_SECONDS" \
            -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$fuzz/crashes/$name-" \
            "$fuzz/found/$name" $corpora ;;
    save)
        mkdir -p "$saved"
        # Coverage alone decides what is kept (not hit counts), so the saved corpus stays small.
        exec "$fuzz/$name" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=2048 "$saved" "$fuzz/found/$name" ;;
    *)
        echo "usage: $0 replay|fuzz|save <fuzz folder> <name> <saved corpus>" >&2
        exit 2 ;;
esac
