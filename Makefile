# The two commands a newcomer needs: `make run` and `make test`.
BUILD    ?= build
SANITIZE ?= build-sanitize
BENCHDIR ?= build-bench
TIDYDIR  ?= build-tidy
FUZZDIR  ?= build-fuzz
FUZZ_TIME ?= 60
FUZZ_ONLY ?=
JOBS     ?= $(shell nproc)
# -noreset: by default Xvfb resets whenever its last client leaves, and drops
# a client that connects at that moment; with ctest -j one test program may
# start just as the others end. (xvfb-run already passes -nolisten tcp and
# waits until the server is ready.)
XVFB     := xvfb-run -a -s "-screen 0 1024x768x24 -noreset"

.PHONY: all setup build run test test-sanitize bench fuzz fuzz-build clean format format-check tidy

all: build

setup:
	@scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Starts the game in the staged run directory; a first run gets a windowed
# configuration so that trying the game leaves the desktop's resolution alone,
# and the playlist of our own music.
run: build
	@test -f $(BUILD)/run/zembra.ini || printf '[MAIN]\nfullscreen = 0\n\n[MUSIC]\nplaylist = music/zembra.pls\n' > $(BUILD)/run/zembra.ini
	cd $(BUILD)/run && ./zembra

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

$(SANITIZE)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DZEMBRA_SANITIZE=ON

test-sanitize: setup $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && $(XVFB) ctest --output-on-failure -j $(JOBS)

$(BENCHDIR)/CMakeCache.txt:
	cmake -S . -B $(BENCHDIR) -DCMAKE_BUILD_TYPE=Release -DZEMBRA_BENCH=ON

bench: setup $(BENCHDIR)/CMakeCache.txt
	cmake --build $(BENCHDIR) -j $(JOBS)
	@echo "Benchmarks are in $(BENCHDIR)/bench; run them under Xvfb, e.g. $(XVFB) $(BENCHDIR)/bench/bm_text"

# The fuzz harnesses (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), each run for FUZZ_TIME seconds:
# `make fuzz FUZZ_TIME=600 FUZZ_ONLY="font skin"`.
$(FUZZDIR)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMBRA_FUZZ=ON

fuzz-build: setup $(FUZZDIR)/CMakeCache.txt
	cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz

fuzz: fuzz-build
	fuzz/run.sh $(FUZZDIR) $(FUZZ_TIME) $(FUZZ_ONLY)

clean:
	rm -rf $(BUILD) $(SANITIZE) $(BENCHDIR) $(FUZZDIR) $(TIDYDIR) $(TIDYDIR)-fuzz

# House style: `make format` rewrites our sources, `make format-check` fails
# on any difference (CI runs it).
FORMAT_SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(FORMAT_SOURCES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_SOURCES)

# Static checks (.clang-tidy) over our sources; fails on any finding (CI runs
# it). The compile databases come from configuring, not building, a tree with
# the tests and benchmarks and one with the fuzz harnesses, so that every
# source of ours is in one of them.
tidy: setup
	cmake -S . -B $(TIDYDIR) -DZEMBRA_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
	CC=clang CXX=clang++ cmake -S . -B $(TIDYDIR)-fuzz -DZEMBRA_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
	scripts/tidy.sh $(JOBS) $(TIDYDIR) $(TIDYDIR)-fuzz
