# Helpers shared by the scripts in this folder. Source it; it changes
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

# The path of libfaketime's library for threaded programs, as the configure step
# of build folder DIR found it; fails when it found none.
maruclock_faketime_library() {
    local path
    path=$(sed -n 's/^MARUCLOCK_FAKETIME_LIBRARY:FILEPATH=//p' "$1/CMakeCache.txt" 2>/dev/null) || true
    [[ -n $path && $path != *-NOTFOUND && -f $path ]] || return 1
    echo "$path"
}

# Parallel build jobs: MARUCLOCK_JOBS when set, else one per core.
maruclock_jobs() {
    if [[ -n ${MARUCLOCK_JOBS:-} ]]; then
        echo "$MARUCLOCK_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# The version in project(maruclock VERSION ...) of the top-level CMakeLists.txt.
maruclock_version() {
    sed -n 's/^project(maruclock VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$MARUCLOCK_ROOT/CMakeLists.txt"
}

# Checks that the release notes name the project's version as their newest
# release: the top entry of data/changelog and the first <release> of the
# AppStream metadata (newest first, as AppStream wants). Prints what differs.
maruclock_check_release_notes() {
    local version changelog metainfo status=0
    version=$(maruclock_version)
    [[ -n $version ]] || { echo "no version in project() of CMakeLists.txt"; return 1; }
    changelog=$(sed -n '1s/^maruclock (\([^)]*\)).*/\1/p' "$MARUCLOCK_ROOT/data/changelog")
    metainfo=$(grep -o -m 1 '<release version="[^"]*"' \
        "$MARUCLOCK_ROOT/data/io.github.maruclock.Maruclock.metainfo.xml" | cut -d'"' -f2)
    if [[ $changelog != "$version" ]]; then
        echo "data/changelog: newest entry is '$changelog', the project is $version"
        status=1
    fi
    if [[ $metainfo != "$version" ]]; then
        echo "data/io.github.maruclock.Maruclock.metainfo.xml: newest release is '$metainfo', the project is $version"
        status=1
    fi
    return "$status"
}

# Formats the manual page as lintian does and prints what man or groff say about
# it; fails when they say anything, or when lexgrog finds no NAME line.
maruclock_check_manpage() {
    local page=$MARUCLOCK_ROOT/data/maruclock.1 messages
    messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
        { echo "man could not format $page"; return 1; }
    [[ -z $messages ]] || { echo "man/groff complain about $page:"; echo "$messages"; return 1; }
    lexgrog "$page" >/dev/null || { echo "lexgrog finds no NAME line in $page"; return 1; }
}

# Prints, for each test that failed in the last ctest run of build folder DIR, its
# name and the last LINES (default 60) lines of its output:
#   maruclock_failed_tests DIR [LINES]
# Prints nothing when every test passed. CI keeps only the end of a run's output,
# so the test stages call this last.
maruclock_failed_tests() {
    local log=$1/Testing/Temporary/LastTest.log
    [[ -f $1/Testing/Temporary/LastTestsFailed.log && -f $log ]] || return 0
    awk -v keep="${2:-60}" -v dir="$1" '
        /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[^:]*: /, "", name); n = 0; inside = 0; next }
        /^Output:$/ { getline; inside = 1; next }
        /^<end of output>$/ { inside = 0; ended = 1; next }
        inside { lines[n++ % keep] = $0; next }
        ended && /^Test time = / { seconds = $4; next }
        ended && /^Test (Passed|Failed|Not Run)/ {
            ended = 0
            if ($0 == "Test Passed.") next
            printf "==== %s failed in %s/ after %s s; its last lines:\n", name, dir, seconds
            for (i = (n > keep ? n - keep : 0); i < n; i++) print "  " lines[i % keep]
        }
    ' "$log"
}
