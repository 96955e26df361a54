# Helpers shared by scripts/run and scripts/test. Source it; it changes
# nothing by itself.

# The repository root (the parent of this file's folder).
MARUCLOCK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Configures a build folder with Ninja:  maruclock_configure DIR [CMAKE_ARG...]
# A folder left configured for another generator is started afresh, since
# CMake refuses to switch generators in place.
maruclock_configure() {
    local dir=$1
    shift
    local cache=$MARUCLOCK_ROOT/$dir/CMakeCache.txt
    if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
        echo "note: $dir/ was configured for another generator; starting it afresh" >&2
        rm -rf "${MARUCLOCK_ROOT:?}/$dir"
    fi
    cmake -S "$MARUCLOCK_ROOT" -B "$MARUCLOCK_ROOT/$dir" -G Ninja "$@"
}

maruclock_jobs() {
    nproc 2>/dev/null || echo 2
}
