# The two entry points of the README. Both install what is missing first.
#   make play   builds the app and its resources, then starts it in a window
#   make test   builds with AddressSanitizer and UBSan, then runs every test
#   make bench  builds optimised and runs the benchmarks

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test bench setup build build-test build-bench

setup:
	@./tools/setup.sh

build: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

play: build
	./build/nubaro

build-test: setup
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DNUBARO_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	ctest --test-dir build-test --output-on-failure -j $(JOBS)

build-bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS) --target bench nubaro

bench: build-bench
	./build-bench/bench
