# The one clang build (libFuzzer, ASan, UBSan) that every fuzz stage uses; sourced.
#   fuzz_build TARGET...   configures build/fuzz once and builds the targets named
fuzz_build_dir=build/fuzz
fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSUITE_SANITIZE=ON -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$fuzz_build_dir" -j 2 --target "$@"
}
