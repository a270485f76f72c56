#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tessarind, builds it, and starts the game
# (`run`) or runs every test (`test`). Installs only what is missing, so a
# second call on a ready machine goes straight to the build.
set -euo pipefail

usage() { echo "usage: $0 run [GAME OPTIONS...] | test | package | bench | memcheck | lint" >&2; exit 2; }
[ $# -ge 1 ] || usage
mode=$1
shift
case "$mode" in run) ;; test|package|bench|memcheck|lint) [ $# -eq 0 ] || usage ;; *) usage ;; esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins
    fonts-texgyre fonts-liberation2 fonts-dejavu-core
    librsvg2-bin
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
    xvfb openbox x11-utils libx11-dev libxtst-dev libpng-dev
    at-spi2-core libatspi2.0-dev orca speech-dispatcher
    desktop-file-utils appstream file dpkg-dev debhelper lintian
    debootstrap valgrind clang libclang-rt-14-dev clang-tidy
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

if [ "$mode" = run ]; then
    install_missing "${build_packages[@]}"
    configure_and_build "$root/build" -DBUILD_TESTING=OFF -DTESSARIND_BENCH=OFF
    exec "$root/build/start_window/tessarind" "$@"
fi

if [ "$mode" = package ]; then
    install_missing "${build_packages[@]}" dpkg-dev debhelper
    "$root/tools/build-deb.sh" "$root" "$root/build/deb"
    ls "$root"/build/deb/*.deb
    exit 0
fi

if [ "$mode" = test ]; then
    # Each stage's time and each build's test count, printed at the end
    # whether the run passes or stops at a failing stage.
    stage_lines=()
    total_passed=0 total_failed=0
    current_stage= stage_start=$SECONDS run_start=$SECONDS
    begin_stage() {
        current_stage=$1 stage_start=$SECONDS
        echo "== $1"
    }
    end_stage() {
        stage_lines+=("$(printf '%-24s %5d s  %s' "$current_stage" $((SECONDS - stage_start)) "${1:-}")")
        current_stage=
    }
    summary() {
        local status=$?
        [ -n "$current_stage" ] && end_stage "FAILED"
        echo
        echo "== summary"
        printf '%s\n' "${stage_lines[@]}"
        printf '%-24s %5d s\n' "whole run" $((SECONDS - run_start))
        echo "tests: $total_passed passed, $total_failed failed"
        exit "$status"
    }
    trap summary EXIT
    begin_stage "set-up"
fi
install_missing "${build_packages[@]}" "${test_packages[@]}"

if [ "$mode" = bench ]; then
    configure_and_build "$root/build" -DBUILD_TESTING=ON -DTESSARIND_BENCH=ON
    echo "== rules"
    "$root/build/bench/rules_bench"
    echo "== game window, in process"
    QT_QPA_PLATFORM=offscreen "$root/build/bench/window_bench"
    echo "== the program on a private X display, beside a bare Qt window"
    # The program as the Debian package builds and installs it, stripped,
    # and the floor built with the same flags and stripped too: the start
    # figures a user's own tools would show.
    release="$root/build/release"
    (
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
        export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
        configure_and_build "$release" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DTESSARIND_BENCH=ON
    )
    cmake --install "$release" --prefix "$release/installed" --strip >/dev/null
    strip -o "$release/floor" "$release/bench/floor"
    "$root/build/bench/display_bench" "$release/installed/bin/tessarind" "$release/floor" 11
    echo "== engine"
    "$root/build/bench/engine_bench" 1000
    exit 0
fi

if [ "$mode" = test ]; then end_stage; fi

# The shape limits of .clang-tidy on every product source and benchmark,
# with the plain build's compile commands; any finding fails.
lint() {
    local log status=0
    log=$(mktemp)
    (cd "$root" && ls rules/*.cpp engine/*.cpp session/*.cpp game_window/*.cpp start_window/*.cpp bench/*.cpp |
        xargs -P "$jobs" -n 2 clang-tidy -p "$root/build" --quiet) >"$log" 2>&1 || status=$?
    # The count of findings clang-tidy left out (those in Qt's and the
    # system's headers) stays in view.
    grep -v -E '^[0-9]+ warnings? generated\.$' "$log" || true
    rm -f "$log"
    if [ "$status" -ne 0 ]; then
        echo "lint: the findings above break the limits of .clang-tidy"
        return 1
    fi
    echo "lint: no findings"
}

if [ "$mode" = lint ]; then
    configure_and_build "$root/build" -DBUILD_TESTING=ON -DTESSARIND_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    lint
    exit $?
fi

export QT_QPA_PLATFORM=offscreen

if [ "$mode" = memcheck ]; then
    # The rules and window tests under valgrind's memcheck: any error, or a
    # block definitely lost, fails. Long play runs 300 rounds here.
    configure_and_build "$root/build" -DBUILD_TESTING=ON -DTESSARIND_BENCH=OFF
    for t in rules_test windows_test hardening_test; do
        echo "== $t under memcheck"
        TESSARIND_LONG_PLAY_ROUNDS=300 valgrind --quiet --error-exitcode=1 --leak-check=full \
            --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40 \
            --suppressions="$root/tests/valgrind.supp" "$root/build/tests/$t" >"$root/build/memcheck-$t.log" 2>&1 \
            || { tail -n 60 "$root/build/memcheck-$t.log"; echo "$t: memcheck found errors"; exit 1; }
        tail -n 3 "$root/build/memcheck-$t.log"
    done
    exit 0
fi

# Runs ctest in one build and counts its tests from ctest's closing line.
# Every test carries a time limit of its own; --timeout is only the limit of
# one that would not.
run_ctest() {
    local dir=$1 log; shift
    log=$(mktemp)
    local status=0
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900 "$@" 2>&1 | tee "$log" || status=$?
    local line total failed
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
    rm -f "$log"
    if [ -n "$line" ]; then
        total=${line##* out of }
        failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
        total_passed=$((total_passed + total - failed))
        total_failed=$((total_failed + failed))
        end_stage "$((total - failed)) of $total tests passed"
    fi
    return "$status"
}

begin_stage "plain build"
configure_and_build "$root/build" -DBUILD_TESTING=ON -DTESSARIND_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
end_stage
begin_stage "lint"
lint
end_stage
begin_stage "plain tests"
run_ctest "$root/build" --label-exclude packaging
begin_stage "packaging tests"
run_ctest "$root/build" --label-regex packaging

# The same tests again with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the run.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:exitcode=23"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
begin_stage "sanitizer build"
configure_and_build "$root/build-sanitize" -DBUILD_TESTING=ON -DTESSARIND_BENCH=OFF -DTESSARIND_SANITIZE=ON
end_stage
begin_stage "sanitizer tests"
run_ctest "$root/build-sanitize" --label-exclude 'packaging|slow'

# The rules and the engine once more with clang, and the match and solver
# fuzzers for a few seconds each.
begin_stage "fuzz build"
CXX=clang++ configure_and_build "$root/build-fuzz" -DTESSARIND_WINDOWS=OFF -DTESSARIND_BENCH=OFF \
    -DTESSARIND_FUZZ=ON
end_stage
begin_stage "fuzz tests"
run_ctest "$root/build-fuzz" --label-exclude slow
