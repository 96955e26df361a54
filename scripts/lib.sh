# Helpers shared by scripts/run and scripts/test. Source it; it changes
# nothing by itself.

# The repository root (the parent of this file's folder).
MARUCLOCK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The build folder of a configure preset of CMakePresets.json.
maruclock_preset_dir() {
    case $1 in
        dev) echo build ;;
        *) echo "build-$1" ;;
    esac
}

# Configures a build folder from a preset:  maruclock_configure PRESET [CMAKE_ARG...]
# A folder left configured for another generator is started afresh, since
# CMake refuses to switch generators in place.
maruclock_configure() {
    local preset=$1
    shift
    local dir
    dir=$(maruclock_preset_dir "$preset")
    local cache=$MARUCLOCK_ROOT/$dir/CMakeCache.txt
    if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
        echo "note: $dir/ was configured for another generator; starting it afresh" >&2
        rm -rf "${MARUCLOCK_ROOT:?}/$dir"
    fi
    (cd "$MARUCLOCK_ROOT" && cmake --preset "$preset" "$@")
}

maruclock_jobs() {
    nproc 2>/dev/null || echo 2
}
