# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build configure deps clean bench fuzz sanitize stall-test

run: build
	./$(BUILD)/bin/strobelle

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

deps:
	@scripts/install-deps

# The whole project and its tests built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer in a build folder of their own, and the suite run there. Any report
# fails the test that raised it. Leaks are suppressed only inside the system's own libraries
# (scripts/lsan-suppressions.txt), never in ours. clang compiles this build about a third faster
# than g++ does.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV = \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0

sanitize: deps
	@scripts/install-deps sanitize
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DSTROBELLE_BENCH=OFF \
	  "-DCMAKE_CXX_FLAGS=-O1 $(SANITIZE_FLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_SHARED_LINKER_FLAGS=$(SANITIZE_FLAGS)" \
	  $(CMAKE_FLAGS) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# The built suite held up as a busy machine holds it: stopped for 0.6 s every 1.5 s, twice in a
# row (scripts/stall-test). STALL_BUILD is the build folder to run (build-sanitize runs with the
# sanitizers' options), STALL_CPUS pins it to those processors ("0" for one).
STALL_BUILD ?= $(BUILD)
STALL_CPUS ?=

stall-test:
	$(SANITIZE_ENV) scripts/stall-test $(if $(STALL_CPUS),--cpus $(STALL_CPUS)) $(STALL_BUILD)

# The movie fuzzers, in their own build folder with clang and the sanitizers; not part of CI.
# FUZZER picks the one run: movie_fuzzer (open and read at a few positions) or walk_fuzzer (the
# page export's walk under a lookahead). FUZZ_SECONDS=0 only builds them and makes the seed
# movies, made again when fuzz/make-seeds changes.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZER ?= movie_fuzzer
FUZZ_SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

fuzz: deps
	@scripts/install-deps sanitize
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTROBELLE_TESTS=OFF -DSTROBELLE_BENCH=OFF -DSTROBELLE_FUZZ=ON \
	  "-DCMAKE_CXX_FLAGS=$(FUZZ_SANITIZE) -fsanitize=fuzzer-no-link" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(FUZZ_SANITIZE)" >/dev/null
	cmake --build $(FUZZ_BUILD) --target movie_fuzzer walk_fuzzer -j $(JOBS)
	@[ $(FUZZ_BUILD)/seeds -nt fuzz/make-seeds ] || { rm -rf $(FUZZ_BUILD)/seeds && fuzz/make-seeds $(FUZZ_BUILD)/seeds; }
	@mkdir -p $(FUZZ_BUILD)/corpus/$(FUZZER) $(FUZZ_BUILD)/crashes/$(FUZZER)
	@if [ "$(FUZZ_SECONDS)" != 0 ]; then \
	  $(FUZZ_BUILD)/fuzz/$(FUZZER) $(FUZZ_BUILD)/corpus/$(FUZZER) $(FUZZ_BUILD)/seeds \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$(FUZZER)/ -max_total_time=$(FUZZ_SECONDS) -timeout=30 \
	    -rss_limit_mb=4096 -max_len=200000 -print_final_stats=1; \
	fi

clean:
	rm -rf $(BUILD)
