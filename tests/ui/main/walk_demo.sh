# shellcheck shell=bash
# The world of a walk through the real program (sourced, not run): a work folder
# with a demo data folder made by make-demo, the program's environment pointed
# at it, the UI trace, an empty artifact folder, and the walk's steps
# (walk_steps.sh). The walk sets before sourcing:
#   makedemo     the make-demo program
#   screenshot   the screenshot program
#   artifacts    the folder of the screenshots
#   walk_tools   the commands the walk needs besides the X server's
# Programs the walk starts go into `pids`; they are stopped and the work folder
# removed when the walk ends, however it ends.
for tool in $walk_tools; do
    command -v "$tool" >/dev/null || { echo "mangler $tool (scripts/install-deps)"; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "kør under with_window_manager.sh"; exit 1; }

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
rm -rf "$artifacts"
mkdir -p "$artifacts" "$work/home" "$work/run" "$work/out"
chmod 700 "$work/run"
"$makedemo" "$work/demo" >/dev/null
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export KURSVANG_PROGRAM_DIR="$work/demo/program" XDG_CONFIG_HOME="$work/demo/config"
export KURSVANG_WINDIR="$work/demo/windows" KURSVANG_MACHINE_DIR="$work/demo/machine"
trace="$work/trace.txt"
export KURSVANG_UI_TRACE="$trace"
touch "$trace"
source "$(dirname "${BASH_SOURCE[0]}")/walk_steps.sh"
