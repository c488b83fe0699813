# Front door: `make run` starts the program, `make test` runs every test under the sanitizers.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: run build test bench fuzz clean
FUZZ_SECONDS ?= 60

CONFIGURE_RELEASE := cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCIPRIK_TESTS=OFF

build:
	$(CONFIGURE_RELEASE)
	cmake --build build/release -j $(JOBS)

# Configures only when the build folder is new, and keeps the build's output in a log unless the
# build fails, so that a person sees the logo, not a page of build output.
run:
	@mkdir -p build
	@[ -f build/release/CMakeCache.txt ] || \
	  $(CONFIGURE_RELEASE) > build/configure.log 2>&1 || { cat build/configure.log; exit 1; }
	@cmake --build build/release -j $(JOBS) > build/release/build.log 2>&1 || \
	  { cat build/release/build.log; exit 1; }
	@./build/release/ciprik

test:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
	      -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# Benchmarks: every bench/ program, in a release build of its own.
bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCIPRIK_TESTS=OFF -DCIPRIK_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Fuzz targets (clang, libFuzzer), each run for FUZZ_SECONDS.
fuzz:
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIPRIK_TESTS=OFF -DCIPRIK_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	bash fuzz/run_all.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
