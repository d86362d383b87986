# make run   install what building and running need, build the programs and open
#            Brannock on a sample recording
# make signalview    the same sample recording in SignalView
# make test  install what is missing, build, run all tests, also sanitized
# make bench time the demodulator against multimon-ng, Brannock under load, SignalView
# make package       the Debian package: dist/beacon-decoder_<version>_amd64.deb
# make windows       cross-build Brannock.exe, Demodulator.exe, decoder_demo.exe, SignalView.exe
#                    and tonegen.exe (KissFFT and liquid-dsp from Debian's sources) into
#                    dist/windows/, zipped as dist/beacon-decoder-windows-x64.zip
# make test-windows  run the Windows programs' tests under Wine
# make fuzz          run every fuzz target for FUZZ_SECONDS (default 60) each

BUILD := build
# make test's builds treat warnings as errors, in folders of their own, so
# that nothing of theirs stays in the cache of make build.
STRICT_BUILD := build-strict
ASAN_BUILD := build-asan
JOBS := $(shell nproc)
SAMPLE_FOLDER := work
WINDOWS_BUILD := build-windows
WINDOWS_DIST := dist/windows
WINDOWS_ZIP := dist/beacon-decoder-windows-x64.zip
WINDOWS_PROGRAMS := Brannock.exe Demodulator.exe decoder_demo.exe SignalView.exe tonegen.exe
# KissFFT and liquid-dsp for SignalView.exe, built once from Debian's source
# packages and kept in the build folder.
WINDOWS_LIBRARIES := $(WINDOWS_BUILD)/libraries/prefix
WINDOWS_LICENCES := kissfft-copyright.txt liquid-dsp-copyright.txt
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 wine wine64 xvfb python3-xlib xdotool imagemagick dpkg-dev
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS := 60
FUZZ_PACKAGES := clang libclang-rt-14-dev

.PHONY: deps test-deps build test run signalview sample bench clean package
.PHONY: windows-deps windows test-windows
.PHONY: fuzz-deps fuzz-build fuzz test-fuzz

# What building and running need; make test checks at its start for all
# that it needs, the Windows and fuzzing tools too, so that it stops before
# building when it cannot install them.
deps:
	@tools/install-deps.sh

test-deps:
	@tools/install-deps.sh --test $(WINDOWS_PACKAGES) $(FUZZ_PACKAGES)

# The programs alone: neither the tests nor the benchmarks.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWERROR=OFF -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF
	cmake --build $(BUILD) -j$(JOBS)

test: test-deps
	cmake -S . -B $(STRICT_BUILD) -DCMAKE_BUILD_TYPE=Release -DWERROR=ON -DBUILD_TESTS=ON -DBUILD_BENCHMARKS=ON
	cmake --build $(STRICT_BUILD) -j$(JOBS)
	cd $(STRICT_BUILD) && ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWERROR=ON -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)
	$(MAKE) test-fuzz
	$(MAKE) test-windows

sample: build
	mkdir -p $(SAMPLE_FOLDER)
	$(BUILD)/bin/tonegen --format wav --rate 44100 --repeat 5 --gap-bits 16 \
	  --bytes "7E AA 92 01 23 45 67 89 AB 7E" -o $(SAMPLE_FOLDER)/sample.wav

run: sample
	cd $(SAMPLE_FOLDER) && ../$(BUILD)/bin/Brannock sample.wav

signalview: sample
	$(BUILD)/bin/SignalView $(SAMPLE_FOLDER)/sample.wav

bench: deps
	tools/install-deps.sh libbenchmark-dev multimon-ng
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWERROR=OFF -DBUILD_BENCHMARKS=ON
	cmake --build $(BUILD) -j$(JOBS)
	$(BUILD)/bin/demodulator_bench
	bench/compare_multimon.sh $(BUILD)
	$(BUILD)/bin/brannock_load_bench
	$(BUILD)/bin/signalview_repaint_bench
	$(BUILD)/bin/signalview_pass_bench
	bench/signalview_open.sh $(BUILD)/bin
	bench/signalview_repair.sh $(BUILD)/bin
	$(BUILD)/bin/listen_bench $(BUILD)/bin/SignalView
	bench/signalview_archive.sh $(BUILD)/bin

package: build
	tools/install-deps.sh dpkg-dev file
	rm -rf $(BUILD)/package
	cd $(BUILD) && cpack -G DEB -B $(CURDIR)/$(BUILD)/package
	mkdir -p dist
	cp $(BUILD)/package/beacon-decoder_*_amd64.deb dist/

clean:
	rm -rf $(BUILD) $(STRICT_BUILD) $(ASAN_BUILD) $(SAMPLE_FOLDER) $(WINDOWS_BUILD) $(FUZZ_BUILD) dist

windows-deps:
	tools/install-deps.sh $(WINDOWS_PACKAGES)

windows: windows-deps
	JOBS=$(JOBS) packaging/windows/build_libraries.sh $(WINDOWS_BUILD)
	cmake -S . -B $(WINDOWS_BUILD) --no-warn-unused-cli \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DWERROR=ON \
	  -DBUILD_TESTS=OFF -DBUILD_SHELL=OFF -DBUILD_BENCHMARKS=OFF \
	  -Dkissfft_DIR=$(CURDIR)/$(WINDOWS_LIBRARIES)/lib/cmake/kissfft \
	  -DLIQUID_INCLUDE_DIR=$(CURDIR)/$(WINDOWS_LIBRARIES)/include \
	  -DLIQUID_LIBRARY=$(CURDIR)/$(WINDOWS_LIBRARIES)/lib/libliquid.a
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target $(WINDOWS_PROGRAMS:.exe=)
	rm -rf $(WINDOWS_DIST) $(WINDOWS_ZIP)
	mkdir -p $(WINDOWS_DIST)
	cd $(WINDOWS_BUILD)/bin && cp $(WINDOWS_PROGRAMS) $(CURDIR)/$(WINDOWS_DIST)/
	sed 's/$$/\r/' packaging/windows/README.txt > $(WINDOWS_DIST)/README.txt
	sed 's/$$/\r/' LICENSE > $(WINDOWS_DIST)/LICENSE.txt
	for licence in $(WINDOWS_LICENCES); do \
	  sed 's/$$/\r/' $(WINDOWS_LIBRARIES)/share/$$licence > $(WINDOWS_DIST)/$$licence || exit 1; \
	done
	cd $(WINDOWS_DIST) && cmake -E tar cf $(CURDIR)/$(WINDOWS_ZIP) --format=zip \
	  $(WINDOWS_PROGRAMS) README.txt LICENSE.txt $(WINDOWS_LICENCES)

# The Windows side of the tests comes from the cross build; a Linux build
# inside it runs them under Wine: the Demodulator's (tests/demodulator/win32)
# and Brannock's (tests/shell/win32), all labelled windows.
test-windows: windows
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)
	cmake -S . -B $(WINDOWS_BUILD)/linux -DCMAKE_BUILD_TYPE=Release -DWERROR=ON \
	  -DBUILD_SHELL=OFF -DBUILD_BENCHMARKS=OFF -DWINDOWS_BUILD_DIR=$(CURDIR)/$(WINDOWS_BUILD)
	cmake --build $(WINDOWS_BUILD)/linux -j$(JOBS) \
	  --target demodulator_program_tests demodulator_windows_tests process_windows_tests \
	  signalview_windows_tests
	cd $(WINDOWS_BUILD)/linux && ctest -L windows --output-on-failure -j$(JOBS)

# The fuzz targets build with clang alone, in a folder of their own.
fuzz-deps:
	tools/install-deps.sh $(FUZZ_PACKAGES)

fuzz-build: fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWERROR=ON -DBUILD_FUZZERS=ON -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF -DBUILD_SHELL=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

# A few seconds of each target from its seed corpus, as ctest tests.
test-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && ctest -L fuzz --output-on-failure -j$(JOBS)

# Every target for FUZZ_SECONDS, one after another; each prints its
# executions and coverage.
fuzz: fuzz-build
	@for seeds in fuzz/corpus/*/; do \
	  target=$$(basename $$seeds); \
	  fuzz/run_fuzzer.sh $(FUZZ_BUILD)/bin/$$target $(FUZZ_SECONDS) \
	    $(FUZZ_BUILD)/fuzz/campaign/$$target $$seeds || failed="$$failed $$target"; \
	done; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi
