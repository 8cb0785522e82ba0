# Velt: `make run` builds everything and runs the example program; `make test` runs the whole
# suite. Both first install whatever Debian packages are missing (tools/install-deps.sh).
BUILD ?= build
JOBS ?= 2
CTEST_ARGS ?=
# ccache: one cache for every clone of the tree (paths taken relative to the clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all build deps run test fuzz bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	@mkdir -p out
	@cp $(BUILD)/veltc $(BUILD)/target/velt.exe $(BUILD)/target/veltbap1.dll $(BUILD)/veltbap1.vpd $(BUILD)/KX9.exe out/

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)

# The example: examples/hello.velt compiled by veltc into out/hello.exe, run under Wine.
run: build
	@rm -rf $(BUILD)/example && mkdir -p $(BUILD)/example
	@out/veltc build examples/hello.velt -o out/hello.exe
	@cp out/hello.exe $(BUILD)/example/
	@cd $(BUILD)/example && $(CURDIR)/tests/wine/session.sh $(CURDIR)/$(BUILD)/wine \
	  $(CURDIR)/tests/wine/run.sh $(CURDIR)/$(BUILD)/wine hello.exe
	@echo "hello.exe ran; its trace.log:" && cat $(BUILD)/example/trace.log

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

clean:
	rm -rf $(BUILD) out
