# make run   installs what is missing, builds, and starts ZRT on an example
# make test  installs what is missing, builds, and runs every test (also under sanitizers)
# make bench installs what is missing, builds optimised, and runs the benchmarks
# make package installs what is missing, builds, and makes the Debian package in build/
BUILD      := build
ASAN_BUILD := build-asan
JOBS       := $(shell nproc)

.PHONY: all deps configure build test test-asan bench run package clean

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

bench: build
	@tools/run-benchmarks $(BUILD)

run: build
	@tools/run-example $(BUILD)

package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
