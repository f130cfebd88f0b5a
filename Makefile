# make run: install what is missing, build (Release) and start the game.
# make test: install, build and run every test, then again under ASan and UBSan.
JOBS ?= $(shell nproc)
RELEASE := build/release
SANITIZE := build/sanitize
ARGS ?=

.PHONY: run test deps build build-sanitize clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DHH_WERROR=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

build-sanitize: deps
	@cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DHH_SANITIZE=ON -DHH_WERROR=ON >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS)

run: build
	$(RELEASE)/highway-hop play $(ARGS)

test: build build-sanitize
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

clean:
	rm -rf build
