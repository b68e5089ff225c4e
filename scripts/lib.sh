# Shared by the scripts: one short line per phase, the tools' own output in a log file shown only on failure.
# Sourced, not run.

# phase NAME DESCRIPTION LOG COMMAND...: prints "NAME: DESCRIPTION ... N s" as one line and runs COMMAND with
# its output in LOG; on failure prints the log's tail and exits with COMMAND's code.
phase() {
    local name="$1" what="$2" log="$3"
    shift 3
    mkdir -p "$(dirname "$log")"
    printf '%s: %s ... ' "$name" "$what" >&2
    local start=$SECONDS rc=0
    "$@" >"$log" 2>&1 || rc=$?
    if [ "$rc" -eq 0 ]; then
        echo "$((SECONDS - start)) s" >&2
        return 0
    fi
    echo "FAILED after $((SECONDS - start)) s (exit $rc); the end of $log:" >&2
    tail -n "${ROTORLINE_LOG_TAIL:-60}" "$log" >&2
    echo "$name: FAILED; full output in $log" >&2
    exit "$rc"
}

# Build jobs: ROTORLINE_JOBS, else every core.
build_jobs() {
    echo "${ROTORLINE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}
