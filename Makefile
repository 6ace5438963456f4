# The two commands of the README: `make demo` and `make check`. Both install what is
# missing and build first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
GENERATOR  := -G Ninja

.PHONY: all deps build demo check test-main test-asan test-tsan test-fuzz install bench clean

all: build

deps:
	./scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

demo: build
	./scripts/demo $(BUILD)

# All tests: the full build (unit, integration and end-to-end tests), the unit tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the cross-thread message
# tests under ThreadSanitizer, and a short run of each fuzz target.
check: deps
	$(MAKE) test-main test-asan test-tsan test-fuzz

test-main: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300

test-asan:
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_SANITIZE=address -DPELORIN_WITH_QT=OFF
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure --timeout 300 -L unit

test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_SANITIZE=thread -DPELORIN_WITH_QT=OFF
	cmake --build $(TSAN_BUILD)
	cd $(TSAN_BUILD) && ctest --output-on-failure --timeout 300 -L threads

test-fuzz:
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_FUZZ=ON -DPELORIN_WITH_QT=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	cd $(FUZZ_BUILD) && ctest --output-on-failure --timeout 300 -L fuzz

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	./scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
