# Front door: `make run` starts the program (its arguments in ARGS), `make test` runs every test
# under the sanitizers, `make install` installs into PREFIX (default ~/.local).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: run build install package test bench fuzz clean
FUZZ_SECONDS ?= 60
PREFIX ?= $(HOME)/.local
# The release build's folder; a test points `make run` at a build of its own.
RELEASE_DIR ?= build/release

CONFIGURE_RELEASE := cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCIPRIK_TESTS=OFF

build:
	$(CONFIGURE_RELEASE)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Configures only when the build folder is new and builds what it runs; shows the build's progress
# on one line and keeps its whole output in a log, shown when the build fails. The program runs as
# a terminal job of its own, so that a Ctrl-C in the session is the program's, and make does not
# end "Interrupted".
run:
	@mkdir -p build
	@[ -f $(RELEASE_DIR)/CMakeCache.txt ] || { echo "Menyiapkan $(RELEASE_DIR)..."; \
	  $(CONFIGURE_RELEASE) > build/configure.log 2>&1 || { cat build/configure.log; exit 1; }; }
	@{ cmake --build $(RELEASE_DIR) --target ciprik run_in_foreground -j $(JOBS) 2>&1; \
	  echo $$? > $(RELEASE_DIR)/build.status; } | \
	  tee $(RELEASE_DIR)/build.log | { while IFS= read -r line; do case "$$line" in \
	    "["*"%]"*Building*|"["*"%]"*Linking*) p=$${line%%%]*}; shown=1; \
	    printf '\rMembangun CipRik... %s%%' "$${p#[}";; esac; done; [ -z "$$shown" ] || echo; }
	@[ "$$(cat $(RELEASE_DIR)/build.status)" = 0 ] || { cat $(RELEASE_DIR)/build.log; exit 1; }
	@$(RELEASE_DIR)/run_in_foreground $(RELEASE_DIR)/ciprik $(ARGS)

# Installs the release build into PREFIX: bin/ciprik, the manual pages, the README and the sample.
install: build
	cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# The release build's packages: a .tar.gz, and a .deb where dpkg-deb is present.
package: build
	cd $(RELEASE_DIR) && cpack -G TGZ
	if command -v dpkg-deb > /dev/null; then cd $(RELEASE_DIR) && cpack -G DEB; fi

test:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
	      -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# Benchmarks: every bench/ program, in a release build of its own.
bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DCIPRIK_TESTS=OFF -DCIPRIK_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@status=0; for b in build/bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; "$$b" || status=1; done; exit $$status

# Fuzz targets (clang, libFuzzer), each run for FUZZ_SECONDS.
fuzz:
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIPRIK_TESTS=OFF -DCIPRIK_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	bash fuzz/run_all.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
