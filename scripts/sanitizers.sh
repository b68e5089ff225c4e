# Sanitizer settings for runs of the asan build; sourced by scripts/test and scripts/campaign-check.
# Every check stays on (the leak checker included) and the first report stops the program with a failure;
# known false positives are suppressed by name in tests/sanitizers/.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"
unset root
