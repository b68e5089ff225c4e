# Sanitizer settings for runs of the asan build; sourced by scripts/test and scripts/campaign-check.
# Every check stays on, the leak checker included, and the first report stops the program with a failure.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
