# Velt: `make run` builds everything and starts the KX9 Drum-Kit Editor (tools/run_kx9.sh);
# `make test` runs the whole suite. Both first install whatever Debian packages are missing
# (tools/install-deps.sh).
BUILD ?= build
JOBS ?= 2
CTEST_ARGS ?=
# ccache: one cache for every clone of the tree (paths taken relative to the clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all build deps run screenshot test fuzz bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	@mkdir -p out
	@cp $(BUILD)/veltc $(BUILD)/target/velt.exe $(BUILD)/target/veltbap1.dll $(BUILD)/veltbap1.vpd $(BUILD)/KX9.exe out/
	@mkdir -p out/docs && cp README.md docs/*.md out/docs/

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)

# KX9 under Wine: on DISPLAY when set, else on a private Xvfb with a screenshot in out/kx9.png.
run: build
	@tools/run_kx9.sh $(BUILD)

# docs/kx9.png: the main window as make run saves it without a display.
screenshot: build
	@DISPLAY= tools/run_kx9.sh $(BUILD) >/dev/null
	@cp out/kx9.png docs/kx9.png && echo docs/kx9.png

# Longer fuzzing than the suite's short run: make fuzz SECONDS=600
SECONDS ?= 300
fuzz: build
	tests/fuzz/run.sh $(BUILD) $(SECONDS)

bench: build
	$(BUILD)/load_bench
	$(BUILD)/string_bench
	$(BUILD)/array_bench
	bench/run_compiler_benches.sh $(BUILD)
	bench/text_copy_bench.sh $(BUILD)
	bench/run_window_bench.sh $(BUILD)
	bench/media_bench.sh $(BUILD)
	bench/list_fill_bench.sh $(BUILD)
	bench/kx9_start_bench.sh $(BUILD)
	bench/kx9_switch_bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) out
