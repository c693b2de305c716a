# The two entry points of the README. Both install what is missing first.
#   make play           builds the app and its resources, then starts it in a window
#   make test           builds with AddressSanitizer and UBSan, warnings as errors, then runs every test
#   make build-release  builds every target optimised, warnings as errors (CI does this too)
#   make bench          builds optimised and runs the benchmarks
# The compiler is the system's c++ (g++ on Debian) unless named: make play CXX=clang++.
# A build folder that was made with another compiler is made again from scratch.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifneq ($(origin CXX),default)
COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: play test bench setup build build-test build-release build-bench

setup:
	@./tools/setup.sh

build: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER)
	cmake --build build -j $(JOBS)

play: build
	./build/nubaro

build-test: setup
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DNUBARO_SANITIZE=ON -DNUBARO_WERROR=ON $(COMPILER)
	cmake --build build-test -j $(JOBS)

test: build-test
	ctest --test-dir build-test --output-on-failure -j $(JOBS)

# One folder per compiler, so that CI's g++ and clang builds both stay warm.
RELEASE_DIR := build-release-$(notdir $(CXX))

build-release: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBARO_WERROR=ON -DCMAKE_CXX_COMPILER=$(CXX)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release $(COMPILER)
	cmake --build build-bench -j $(JOBS) --target bench nubaro

bench: build-bench
	./build-bench/bench
