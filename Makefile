# The two commands of the README: `make demo` and `make check`. Both install what is
# missing and build first. `make test` runs the main tree's tests alone, `make deb`
# builds the Debian package.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
PREFIX     ?= /usr/local
GENERATOR  := -G Ninja
CTEST      := ctest --output-on-failure --timeout 300 --no-tests=error

.PHONY: all deps build demo check test test-main test-asan test-tsan test-fuzz test-deb deb install bench clean

all: build

deps:
	./scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

# Only what the demo runs: the viewer (its help files come with the configuration).
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target pelorin
	./scripts/demo $(BUILD)

# Every stage, each run to its end whatever the others gave, then one line over all
# of them: the full build's tests (unit, integration, end-to-end, manual pages), the
# unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the cross-thread
# message tests under ThreadSanitizer, a short run of each fuzz target, and the Debian
# package.
check: deps
	MAKE="$(MAKE)" ./scripts/check test-main test-asan test-tsan test-fuzz test-deb

test: test-main

test-main: build
	cd $(BUILD) && $(CTEST)

test-asan:
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_SANITIZE=address -DPELORIN_WITH_QT=OFF
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && $(CTEST) -L unit

test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_SANITIZE=thread -DPELORIN_WITH_QT=OFF
	cmake --build $(TSAN_BUILD)
	cd $(TSAN_BUILD) && $(CTEST) -L threads

test-fuzz:
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_FUZZ=ON -DPELORIN_WITH_QT=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	cd $(FUZZ_BUILD) && $(CTEST) -L fuzz

# The package: contents, lintian, an install into a scratch root, the programs run.
test-deb: deb
	./scripts/check-deb $(DEB_BUILD)/pelorin_*.deb

deb: deps
	./scripts/build-deb $(DEB_BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	./scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
