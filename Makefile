# The two entry points of the README. Both install what is missing first.
#   make play   builds the app and its resources, then starts it in a window
#   make test   builds with AddressSanitizer and UBSan, then runs every test
#   make bench  builds optimised, runs the benchmarks, then the window probe
#               (tools/window-probe.sh) on the menu and every built game
#   make package  builds optimised with Debian's hardening flags and makes
#                 build-package/nubaro_VERSION_amd64.deb and the store's screenshots

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test bench package setup build build-test build-bench build-package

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
	./build-bench/nubaro_bench
	tools/window-probe.sh build-bench/nubaro

HARDENING = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

build-package: setup
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS="$$($(HARDENING) CXXFLAGS) $$($(HARDENING) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(HARDENING) LDFLAGS)" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build build-package -j $(JOBS) --target nubaro package_files screenshots

package: build-package
	cd build-package && cpack -G DEB
