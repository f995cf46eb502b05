#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing (Debian 12), builds, then starts Kestrelle or runs its checks.
#   ./make.sh start            build and start the program
#   ./make.sh test             build and run the whole test suite
#   ./make.sh test-sanitized   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./make.sh test-thread      the engine's tests under ThreadSanitizer
#   ./make.sh check-format     check that every source is formatted as .clang-format says
#   ./make.sh fuzz [seconds]   build the fuzz targets with clang and run them, sharing the time
#   ./make.sh bench            build optimised and run the benchmarks (exit 1: a goal missed)
#   ./make.sh build-bench      build the benchmarks optimised (-O3), without running them
#   ./make.sh package          build the Debian package into build/package/
#   ./make.sh check-package    build it and check it: lintian, and installed on a fresh Debian 12
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake make g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
          qt6-base-dev qt6-svg-dev libgl-dev fonts-liberation time clang-format
          pkg-config libuchardet-dev desktop-file-utils poppler-utils libsodium-dev libzxcvbn-dev
          libbotan-2-dev zlib1g-dev libssl-dev valgrind age openssh-client gnupg
          xvfb openbox xdotool imagemagick tesseract-ocr cups cups-client printer-driver-cups-pdf
          libxdamage-dev libxtst-dev
          bash-completion appstream lintian mmdebstrap dbus-daemon)
# The editors bench/peers measures Kestrelle against: needed by the benchmarks alone.
bench_packages=(featherpad mousepad kwrite gedit)

install_missing() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {  # build <folder> [cmake options...]
    configure "$@"
    cmake --build "$1" -j "$(nproc)"
}

configure() {  # configure <folder> [cmake options...]
    local dir=$1
    shift
    # Line tables only: full debug information costs a quarter of the build time.
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "$@" >/dev/null
}

build_benchmarks() {  # optimised as released, so that a warning only -O3 sees stops the build
    configure build-release -DCMAKE_BUILD_TYPE=Release
    cmake --build build-release -j "$(nproc)" --target benchmarks
}

run_tests() {  # run_tests <folder> [ctest options...]
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300 "$@"
}

build_package() {  # build_package <folder>: the .deb from what <folder> built
    rm -rf "$1/package"
    (cd "$1" && cpack -G DEB >/dev/null)
    ls "$1"/package/kestrelle_*.deb
}

sources() {  # every C++ file of ours, NUL-separated
    find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0
}

files_without_licence_line() {  # every tracked source or script whose top lacks the SPDX line
    git ls-files -z '*.cpp' '*.h' '*.cmake' '*CMakeLists.txt' '*.sh' make.sh .ci/run bench/run \
        bench/age bench/age-keys bench/ssh-key bench/peers bench/typing |
        while IFS= read -r -d '' file; do
            head -n 2 "$file" | grep -q 'SPDX-License-Identifier: MIT' || echo "$file"
        done
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
start)
    install_missing
    build build
    exec build/src/app/kestrelle "$@"
    ;;
test)
    install_missing
    build build
    run_tests build
    ;;
test-sanitized)
    install_missing
    # Lightly optimised: builds faster, and the reports still name the file and line.
    build build-sanitized -DKESTRELLE_SANITIZE=address \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
    ASAN_OPTIONS=detect_leaks=1 run_tests build-sanitized
    ;;
test-thread)
    install_missing
    configure build-tsan -DKESTRELLE_SANITIZE=thread -DKESTRELLE_GUI=OFF
    cmake --build build-tsan -j "$(nproc)" --target engine_tests
    TSAN_OPTIONS=halt_on_error=1 run_tests build-tsan -L engine
    ;;
check-format)
    install_missing
    sources | xargs -0 clang-format --dry-run -Werror
    unlicensed=$(files_without_licence_line)
    if [ -n "$unlicensed" ]; then
        printf 'no SPDX line at the top of:\n%s\n' "$unlicensed" >&2
        exit 1
    fi
    ;;
fuzz)
    install_missing
    seconds=${1:-60}
    CXX=clang++ build build-fuzz -DKESTRELLE_FUZZ=ON
    targets=()
    for target in build-fuzz/fuzz/fuzz_*; do
        if [ -x "$target" ]; then targets+=("$target"); fi
    done
    # The seconds are the whole run's, shared by the targets, so that another target does not
    # lengthen CI.
    share=$((seconds / ${#targets[@]}))
    for target in "${targets[@]}"; do
        corpus=$(mktemp -d)
        "$target" -max_total_time="$((share > 0 ? share : 1))" -rss_limit_mb=512 -timeout=10 \
            "$corpus" "fuzz/corpus/$(basename "$target")"
        rm -rf "$corpus"
    done
    ;;
bench)
    packages+=("${bench_packages[@]}")
    install_missing
    build_benchmarks
    status=0
    bench/run build-release/src/cli/kestrelle-cli || status=1
    bench/age build-release/src/cli/kestrelle-cli || status=1
    bench/age-keys build-release/src/cli/kestrelle-cli || status=1
    bench/ssh-key build-release/src/cli/kestrelle-cli || status=1
    build-release/bench/read_rtf || status=1
    build-release/bench/text_buffer || status=1
    build-release/bench/hybrid_keys || status=1
    build-release/bench/scrypt_kdf || status=1
    build-release/bench/save_text || status=1
    QT_QPA_PLATFORM=offscreen build-release/bench/dialog_protect || status=1
    QT_QPA_PLATFORM=offscreen build-release/bench/open_document || status=1
    QT_QPA_PLATFORM=offscreen build-release/bench/print_document || status=1
    QT_QPA_PLATFORM=offscreen build-release/bench/recovery_copy || status=1
    QT_QPA_PLATFORM=offscreen build-release/bench/several_documents || status=1
    QT_QPA_PLATFORM=offscreen build-release/bench/find_count || status=1
    bench/peers build-release/src/app/kestrelle || status=1
    bench/typing build-release/src/app/kestrelle build-release/bench/key_repaint || status=1
    exit "$status"
    ;;
build-bench)
    install_missing
    build_benchmarks
    ;;
package)
    install_missing
    build build
    build_package build
    ;;
check-package)
    install_missing
    build build
    build_package build
    tests/package/check_package.sh build/package/kestrelle_*.deb build/package/evidence
    ;;
*)
    sed -n '2,13p' "$0"
    exit 64
    ;;
esac
