# make run   installs what is missing, builds, and starts ZRT on an example
# make test  installs what is missing, builds, and runs every test (also under sanitizers)
# make bench installs what is missing, builds the benchmarks optimised, and runs them
BUILD       := build
ASAN_BUILD  := build-asan
BENCH_BUILD := build-bench
JOBS       := $(shell nproc)

.PHONY: all deps configure build test test-asan bench run clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build test-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRT_CORE_ONLY=ON -DZRT_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# A Release build of its own, so that the figures are not those of a debug-info build.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	@tools/run-benchmarks $(BENCH_BUILD)

run: build
	@tools/run-example $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
