# The two commands: `make run [FILE=path]` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Release

.PHONY: run test build deps test-sanitize bench

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kalidrome $(if $(FILE),"$(FILE)")

# Every test gets fresh HOME and XDG folders (tests/isolated); GUI tests get their own Xvfb.
test: build test-sanitize
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Parsers of untrusted bytes run once more under AddressSanitizer and UBSan.
test-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKALIDROME_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target sanitize_tests
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L sanitize

# Our image library against ImageMagick, libvips, djpeg/cjpeg and Pillow on the same inputs.
bench: build
	@scripts/install-deps --bench
	tools/bench.sh $(BUILD)
