# shellcheck shell=bash
# The world of a walk through the real program (sourced, not run, under
# with_window_manager.sh): the demo world (demo_world.sh), an empty artifact
# folder, and the walk's steps (walk_steps.sh). The walk sets before sourcing:
#   makedemo     the make-demo program
#   screenshot   the screenshot program
#   artifacts    the folder of the screenshots
#   walk_tools   the commands the walk needs besides the X server's
[ -n "${DISPLAY:-}" ] || { echo "kør under with_window_manager.sh"; exit 1; }
needed_tools="$walk_tools"
source "$(dirname "${BASH_SOURCE[0]}")/demo_world.sh"
rm -rf "$artifacts"
mkdir -p "$artifacts"
source "$(dirname "${BASH_SOURCE[0]}")/walk_steps.sh"
