# Sourced by the benchmark scripts, from the project's root: installs what the benchmarks need,
# builds them, and starts a private Xvfb for them, where the numbers to paste are offered on the
# clipboard by another program (xclip), as a user's copy is. Brings in record_results
# (bench/record.sh) and on_exit (scripts/xvfb.sh).
bash scripts/install-deps.sh --bench
cmake --workflow --preset bench >/dev/null
source scripts/xvfb.sh
source bench/record.sh
start_xvfb 1024x768x24
private_runtime_dir
export QT_QPA_PLATFORM=xcb
