# make run   installs what is missing, builds, and starts ZRT on an example
# make test  installs what is missing, builds, and runs every test (also under sanitizers, and
#            the tests without a window built with clang)
# make bench installs what is missing, builds the benchmarks optimised, and runs them
# make test-tsan builds with ThreadSanitizer and runs the tests that compare thread counts
# make fuzz  installs what is missing, builds the fuzz targets with clang, and runs each of them
#            for FUZZ_SECONDS (60 unless given, e.g. FUZZ_SECONDS=3600 make fuzz)
# make package installs what is missing, builds, and makes the Debian package in build/
BUILD       := build
ASAN_BUILD  := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD  := build-fuzz
TSAN_BUILD  := build-tsan
CLANG_BUILD := build-clang
FUZZ_SECONDS ?= 60
JOBS       := $(shell nproc)

.PHONY: all deps configure build test test-asan test-clang test-tsan test-fuzz fuzz-build fuzz bench run \
        package clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build test-asan test-clang test-fuzz
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRT_CORE_ONLY=ON -DZRT_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libraries without a window and their tests built with clang as well, whose warnings and
# reading of the language differ from gcc's.
test-clang: deps
	@cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRT_CORE_ONLY=ON \
	       -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

# The tests that walk on several threads and compare with one, under ThreadSanitizer.
TSAN_TESTS := mesh_test|kept_mesh_test|view_box_fit_test|mesh_export_test|dxf_writer_test|block_deflate_test
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRT_TSAN=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(subst |, ,$(TSAN_TESTS))
	TSAN_OPTIONS="halt_on_error=1 history_size=7 suppressions=$(CURDIR)/tools/tsan-suppressions.txt" ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) \
	    -R '^($(TSAN_TESTS))$$'

# A Release build of its own, so that the figures are not those of a debug-info build.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	@tools/run-benchmarks $(BENCH_BUILD)

# Each fuzz target once over its seeds.
test-fuzz: fuzz-build
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRT_FUZZ=ON \
	       -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@tools/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Only the programs: the window, and zrt-cli for a machine without a display.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zrt zrt-cli
	@tools/run-example $(BUILD)

package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD) $(CLANG_BUILD)
