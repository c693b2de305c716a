# The two entry points of the README. Both install what is missing first.
#   make play   builds the app and its resources, then starts it in a window
#   make test   builds with AddressSanitizer and UBSan, then runs every test
#   make bench  builds optimised and runs the benchmarks
#   make web    builds the page into build-web/; make web-play serves it, make web-test tests it

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test bench setup build build-test build-bench web web-play web-test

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

# ---- the web page (web/README.md) ----
WEB_PORT ?= 8080

web: setup
	@./tools/setup.sh web
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS) --target resources
	./web/pack.py build/resources build-web
	deps=$$(JOBS=$(JOBS) ./web/deps.sh) && . ./web/env.sh && \
	  emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUBARO_WEB_DEPS=$$deps \
	    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/build-web && \
	  cmake --build build-web/cmake -j $(JOBS)

web-play: web
	@echo "Nubaro: http://127.0.0.1:$(WEB_PORT)/nubaro.html  (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

web-test:
	@./web/test/run.sh $(JOBS)
