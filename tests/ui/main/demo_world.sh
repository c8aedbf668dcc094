# shellcheck shell=bash
# The world the program runs in under a test (sourced, not run): a work folder
# with a demo data folder made by make-demo, the program's environment (home,
# runtime folder, its folders) pointed at it, and an empty UI trace. The script
# sets before sourcing:
#   makedemo     the make-demo program
#   needed_tools the commands it needs
# Programs it starts go into `pids`; they are stopped and the work folder
# removed when the script ends, however it ends.
for tool in $needed_tools; do
    command -v "$tool" >/dev/null || { echo "mangler $tool (scripts/install-deps)"; exit 1; }
done

work="$(mktemp -d)"
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/home" "$work/run" "$work/out"
chmod 700 "$work/run"
"$makedemo" "$work/demo" >/dev/null
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export KURSVANG_PROGRAM_DIR="$work/demo/program" XDG_CONFIG_HOME="$work/demo/config"
export KURSVANG_WINDIR="$work/demo/windows" KURSVANG_MACHINE_DIR="$work/demo/machine"
# The program's trace of what its windows show (see real_window_walk.sh).
trace="$work/trace.txt"
export KURSVANG_UI_TRACE="$trace"
touch "$trace"
