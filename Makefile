# The two commands: `make run [FILE=path]` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Release
PREFIX     ?= /usr/local

.PHONY: run test build deps test-sanitize bench fuzz install deb

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kalidrome $(if $(FILE),"$(FILE)")

# The programs, the desktop entry, the metainfo, the icons and the man pages under PREFIX (the GNU
# folder names), below DESTDIR when given.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, built from a copy of the tree in $(BUILD)/deb and checked by lintian.
deb: deps
	@scripts/make-deb $(BUILD)/deb $(JOBS)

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

# libFuzzer (clang) on the parsers of outside bytes, every target for FUZZ_SECONDS at once; the
# corpus grows in $(FUZZ_BUILD). `make test` replays the seeds and past findings.
fuzz: deps
	@scripts/install-deps --fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIDROME_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)
