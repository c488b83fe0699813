# Front door: `make run` starts the program, `make test` runs every test under the sanitizers.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: run build test bench fuzz clean

build:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCIPRIK_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: build
	./build/release/ciprik

test:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
	      -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build
