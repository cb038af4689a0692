# The two commands of the README. Everything else lives in scripts/.
TEST_BUILD := build/test
RUN_BUILD  := build/run
JOBS       := $(shell nproc)

.PHONY: run test

# Installs what is missing, builds, starts a simulated recorder line and VX300_File on it.
run:
	scripts/install-deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=OFF -DVX_BENCHMARKS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)
	scripts/run-demo $(RUN_BUILD)

# Installs what is missing, builds with the sanitizers and runs every test.
test:
	scripts/install-deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
