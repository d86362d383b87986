# make run   build everything and open Brannock on a sample recording
# make test  install what is missing, build, run all tests, also sanitized
# make bench time the demodulator against multimon-ng

BUILD := build
ASAN_BUILD := build-asan
JOBS := $(shell nproc)
SAMPLE_FOLDER := work

.PHONY: deps build test run bench clean

deps:
	tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWERROR=ON -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

run: build
	mkdir -p $(SAMPLE_FOLDER)
	$(BUILD)/bin/tonegen --format wav --rate 44100 --repeat 5 --gap-bits 16 \
	  --bytes "7E AA 92 01 23 45 67 89 AB CD EF 7E" -o $(SAMPLE_FOLDER)/sample.wav
	cd $(SAMPLE_FOLDER) && ../$(BUILD)/bin/Brannock

bench: deps
	tools/install-deps.sh multimon-ng
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)
	$(BUILD)/bin/demodulator_bench
	bench/compare_multimon.sh $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(SAMPLE_FOLDER)
