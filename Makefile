# make run: install what is missing, build (Release) and start the game.
# make test: install, build and run every test, then again under ASan and UBSan,
#   a long soak and monkey run under the sanitizers, and last the web build in
#   headless Chromium.
# make web: install what the browser build needs, build the wasm libraries
#   once into the cache folder, then the page into build/web (serve it with
#   any static server, e.g. python3 -m http.server -d build/web).
# make web-test: the page in headless Chromium as a phone.
# make package: the Debian package of the Release build, in build/release.
# make fuzz: build the parsers' libFuzzer targets with clang and run each for
#   FUZZ_SECONDS from the seed corpus in fuzz/corpus.
JOBS ?= $(shell nproc)
RELEASE := build/release
SANITIZE := build/sanitize
ARGS ?=

# The long runs of `make test`, under the sanitizers: simulated minutes of the
# autopilot, and frames of random input.
SOAK_MINUTES ?= 10
MONKEY_FRAMES ?= 1000000
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev

WEB := build/web
WEB_OBJ := build/web-obj
# The wasm libraries build with at most this many jobs.
WEB_LIB_JOBS ?= 6

.PHONY: run test soak deps build build-sanitize fuzz clean web web-deps web-test package

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DHH_WERROR=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

build-sanitize: deps
	@cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DHH_SANITIZE=ON -DHH_WERROR=ON >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS)

package: build
	@cmake --build $(RELEASE) --target package

run: build
	$(RELEASE)/highway-hop play $(ARGS)

test: build build-sanitize
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory soak
	$(MAKE) --no-print-directory web-test

# LeakSanitizer runs with AddressSanitizer; it is named so that no setting
# elsewhere turns it off unseen.
soak: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 $(SANITIZE)/highway-hop soak --minutes $(SOAK_MINUTES) --seed 1 & soak=$$!; \
	ASAN_OPTIONS=detect_leaks=1 $(SANITIZE)/highway-hop monkey --frames $(MONKEY_FRAMES) --seed 1 & monkey=$$!; \
	wait $$soak; s=$$?; wait $$monkey; m=$$?; [ $$s -eq 0 ] && [ $$m -eq 0 ]

fuzz:
	@for p in $(FUZZ_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  sudo=; [ "$$(id -u)" -ne 0 ] && sudo=sudo; \
	  $$sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi
	@CXX=clang++-14 cmake -S . -B $(FUZZ) -DHH_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)
	@for t in input_file saved_setting queued_event settings; do \
	  mkdir -p $(FUZZ)/corpus/$$t; \
	  $(FUZZ)/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

web-deps:
	@scripts/web-install-deps

web: web-deps
	@prefix=$$(JOBS=$(WEB_LIB_JOBS) scripts/web-libs | tail -1) && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_OBJ) -DCMAKE_BUILD_TYPE=Release -DHH_WERROR=ON \
	    -DHH_WEB_PREFIX="$$prefix" -DHH_WEB_SITE=$(CURDIR)/$(WEB) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_OBJ) -j $(JOBS) --target web-site >/dev/null
	@echo "the page is in $(WEB)"

web-test: web
	node tests/web/run.mjs $(WEB)

clean:
	rm -rf build
