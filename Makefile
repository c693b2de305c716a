# The two entry points of the README. Both install what is missing first.
#   make play           builds the app and its resources (nothing else), then starts it in a window
#   make build          builds every target of build/ (tests and benchmarks too)
#   make test           builds with AddressSanitizer and UBSan, warnings as errors, then runs every test
#   make build-release  builds every target optimised, warnings as errors (CI does this too)
#   make bench          builds optimised, runs the benchmarks, then the window probe
#                       (tools/window-probe.sh) on the menu and every built game, left
#                       alone and played, the painting and the 3D games again at 1080p and 4K,
#                       the memory probe (tools/memory-probe.sh: 50 loads of every scene in a window)
#                       and last the table side by side with Tux Paint (tools/compare.sh)
#   make fuzz           builds the fuzz targets with clang's libFuzzer and runs each for
#                       FUZZ_SECONDS (tools/fuzz.sh; their corpora are in fuzz/corpus)
#   make package        builds optimised with Debian's hardening flags and makes
#                       build-package/nubaro_VERSION_amd64.deb and the store's screenshots,
#                       reproducibly (the files' times are the changelog's date)
#   make web            builds the page into build-web/; make web-play serves it, make web-test tests it
#   make web-dist       builds the page and copies what a host serves into build-web-dist/
# play, build and package install what building needs (tools/setup.sh); test,
# build-release, bench and fuzz also what the tests and CI need (tools/setup.sh test).
# The compiler is the system's c++ (g++ on Debian) unless named: make play CXX=clang++.
# A build folder that was made with another compiler is made again from scratch.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifneq ($(origin CXX),default)
COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: play test bench fuzz package setup setup-test configure build build-test build-release build-bench build-package web web-play web-test web-dist

setup:
	@./tools/setup.sh

setup-test:
	@./tools/setup.sh test

configure: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER)

build: setup-test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUBARO_TESTS=ON $(COMPILER)
	cmake --build build -j $(JOBS)

# Only the program and its resources: no tests, benchmarks or package files.
play: configure
	cmake --build build -j $(JOBS) --target nubaro
	./build/nubaro

build-test: setup-test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DNUBARO_SANITIZE=ON -DNUBARO_WERROR=ON -DNUBARO_TESTS=ON $(COMPILER)
	cmake --build build-test -j $(JOBS)

test: build-test
	ctest --test-dir build-test --output-on-failure -j $(JOBS)

# One folder per compiler, so that CI's g++ and clang builds both stay warm.
RELEASE_DIR := build-release-$(notdir $(CXX))

build-release: setup-test
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DNUBARO_WERROR=ON -DNUBARO_TESTS=ON -DCMAKE_CXX_COMPILER=$(CXX)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-bench: setup-test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release $(COMPILER)
	cmake --build build-bench -j $(JOBS) --target bench nubaro

bench: build-bench
	./build-bench/nubaro_bench
	tools/window-probe.sh build-bench/nubaro
	tools/window-probe.sh -g 1920x1080 build-bench/nubaro Game3_PaintNumbers
	tools/window-probe.sh -g 3840x2160 build-bench/nubaro Game4_KidsPinball Game11_Characters Game12_Colors Game3_PaintNumbers
	tools/memory-probe.sh build-bench/nubaro
	tools/compare.sh build-bench/nubaro

# The fuzz targets read the test build's resources (a script plays the scenes).
FUZZ_SECONDS ?= 30
FUZZ_TARGETS = fuzz_prefs fuzz_settings fuzz_script fuzz_resources

fuzz: build-test
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DNUBARO_SANITIZE=ON -DNUBARO_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	ln -sfn $(CURDIR)/build-test/resources build-fuzz/fuzz/resources
	tools/fuzz.sh build-fuzz/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

HARDENING = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# Another folder builds the packages again (packaging/check.sh compares the two).
PACKAGE_DIR ?= build-package

# The build folder's own path is left out of what the compiler records (as
# dpkg-buildflags leaves out the source folder's), so no path of this machine
# reaches the program and another folder builds the same one.
build-package: setup
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS="$$($(HARDENING) CXXFLAGS) $$($(HARDENING) CPPFLAGS) -ffile-prefix-map=$(abspath $(PACKAGE_DIR))=build-package" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(HARDENING) LDFLAGS)" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target nubaro package_files screenshots

# Every file in the packages carries the changelog's date, not the time it
# was built, so two builds of one version are the same packages bit for bit.
package: build-package
	cd $(PACKAGE_DIR) && SOURCE_DATE_EPOCH=$$(dpkg-parsechangelog -l packaging/changelog -STimestamp) cpack -G DEB

# ---- the web page (web/README.md) ----
WEB_PORT ?= 8080

web: setup
	@./tools/setup.sh web
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER)
	cmake --build build -j $(JOBS) --target resources nubaro assetgen
	mkdir -p build-web/icon-source/recipes
	./web/scene_packs.py build/nubaro build/resources build/scene-packs.json
	./web/pack.py build/resources build-web --table build/scene-packs.json
	cp assets/svg/icon/nubaro.svg build-web/icon-source/ && cp web/icons.json build-web/icon-source/recipes/
	build/assets/assetgen --recipes build-web/icon-source --out build-web/icon-source/out
	deps=$$(JOBS=$(JOBS) ./web/deps.sh) && . ./web/env.sh && \
	  emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUBARO_WEB_DEPS=$$deps \
	    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/build-web && \
	  cmake --build build-web/cmake -j $(JOBS) && \
	  ./web/split_program.py build-web build-web/cmake $$deps
	./web/site.py build-web build-web/icon-source/out

web-play: web
	./web/serve.py build-web --port $(WEB_PORT)

web-test:
	@./web/test/run.sh $(JOBS)

# Only what a host serves (web/README.md says how to serve it).
WEB_DIST ?= build-web-dist

web-dist: web
	./tools/web_dist.py build-web $(WEB_DIST)
