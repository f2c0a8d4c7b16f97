# The two commands of the README: `make run` and `make test`. Both first install the Debian
# packages the build needs (nothing when they are all there), then configure and build.
# `make bench` builds the benchmarks in their own tree and runs them.
# `make fuzz` builds the fuzz targets with clang and libFuzzer and runs each for a while.
# `make loadtest` serves the catalog over SSH to 100, then 200 visitors at once
# (`make loadtest-readme` also puts its table into docs/performance.md).
# `make terminals` tries the catalog in real terminals under Xvfb (it needs X, so it is not
# part of make test) and installs those terminals for itself.
# `make screenshots` takes the README's pictures of the catalog in xterm (docs/screenshots/).
# `make lint` checks the layout, the names and the clang-tidy checks of every C++ file, the
# functions its comments name, and that every link of the Markdown files leads somewhere;
# `make format` and `make fix-names` mend what they can.
# `make install` (PREFIX, DESTDIR), `make uninstall` and `make package` (a .deb) as usual;
# `make package-test` runs the tests in the tree that `make package` packages.

# ncurses-term and kitty-terminfo: the terminfo entries of mlterm and kitty, for the
# terminal tests; screen: GNU screen, which a terminal test runs inside tmux.
# openssh-server and -client, cups-daemon and cups-client: the sshd and the CUPS scheduler
# that the serving and printing tests start for themselves (a system sshd or cupsd is
# neither used nor started). clang-format, clang-tidy and python3: the checks of make
# lint, which the tests try on fixtures of their own.
LINT_PACKAGES := clang-format clang-tidy python3
PACKAGES := cmake make g++ pkg-config libncurses-dev libchafa-dev libglib2.0-dev \
            libtomlplusplus-dev libpng-dev libvterm-dev libgtest-dev tmux screen \
            dpkg-dev man-db groff-base nlohmann-json3-dev lintian ncurses-term \
            kitty-terminfo python3-jsonschema bash-completion openssh-server openssh-client \
            cups-daemon cups-client zsh $(LINT_PACKAGES)
BUILD ?= build
CMAKE_FLAGS ?=
BENCH_BUILD ?= build-bench
BENCH_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The fuzz build: clang with libFuzzer, each target run for FUZZ_SECONDS.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
# The terminal runs: the terminals tried, the X server and the tools that drive them.
TERMINAL_PACKAGES := xvfb xdotool xclip dbus libx11-dev fonts-dejavu-core xterm gnome-terminal \
                     xfce4-terminal konsole pterm putty putty-tools rxvt-unicode
TERMINALS_BUILD ?= build-terminals
# Names of terminals to try (the table's names), all of them when empty.
TERMINALS_ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
# The configuration clang-tidy checks: every target, the benchmarks and the terminal runs
# included.
LINT_BUILD ?= build-lint
# The package is built as Debian builds its packages: a Release build with the flags of
# dpkg-buildflags, hardening on (fortified functions, stack protector, read-only
# relocations bound at start-up, position-independent programs), in a tree of its own.
PACKAGE_BUILD ?= build-package
debian_flags = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
PACKAGE_CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS=$(call debian_flags,CPPFLAGS) $(call debian_flags,CFLAGS)" \
    "-DCMAKE_CXX_FLAGS=$(call debian_flags,CPPFLAGS) $(call debian_flags,CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(call debian_flags,LDFLAGS)" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$(call debian_flags,LDFLAGS)"

.PHONY: all run test bench build deps clean fuzz fuzz-deps terminals terminals-deps install \
        install-built uninstall package package-test loadtest loadtest-readme lint lint-build \
        format fix-names screenshots

all: build

# Installs the Debian packages of $(1) that are missing.
define install_packages
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get -o DPkg::Lock::Timeout=600 update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_packages,$(PACKAGES))

fuzz-deps:
	$(call install_packages,$(FUZZ_PACKAGES))

terminals-deps:
	$(call install_packages,$(TERMINAL_PACKAGES))

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/catalog && ../kestravon

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# Many visitors at once over SSH (not part of make test, which runs a round of 10):
# LOADTEST_ARGS go to the driver, for example LOADTEST_ARGS=--sessions=50. The goals: the
# 99th percentile at the largest round within 3 times one visitor's alone, and the
# program's CPU per visitor within 1.5 times. `make loadtest-readme` runs the same and,
# when every check and goal held, writes its table into docs/performance.md. Then catalogs
# published, and the package upgraded, under many sessions at full size (make test runs
# short rounds); PUBLISHTEST_ARGS go to that driver.
LOADTEST_ARGS ?= --sessions=100,200 --goal=3 --cpu-goal=1.5
PUBLISHTEST_ARGS ?= --sessions=200 --publishes=20 --tours=4 --interval-ms=400
loadtest: build
	$(BUILD)/tests/kestravon-loadtest $(LOADTEST_ARGS)
	$(BUILD)/tests/kestravon-publishtest $(PUBLISHTEST_ARGS)

loadtest-readme: build
	$(BUILD)/tests/kestravon-loadtest $(LOADTEST_ARGS) --readme=docs/performance.md

# Google Benchmark only for the benchmarks; BENCH_ARGS go to the benchmark program
# (for example BENCH_ARGS=--benchmark_filter=screen).
bench: PACKAGES += libbenchmark-dev
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DKESTRAVON_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target kestravon_bench
	cd $(BENCH_BUILD) && bench/kestravon_bench $(BENCH_ARGS)

fuzz: deps fuzz-deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DKESTRAVON_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_all
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's pictures, taken in xterm under an Xvfb of its own and typed into with xdotool
# (not part of make test): they are committed, so run it after a change that shows in them.
screenshots: PACKAGES += xvfb xterm xdotool imagemagick fonts-dejavu-core pngquant
screenshots: build
	docs/screenshots/take-screenshots $(BUILD) docs/screenshots

# The layout of every C++ file against .clang-format, and every translation unit against
# the checks of .clang-tidy (the naming rule of ARCHITECTURE.md among them), with Debian's
# clang-format and clang-tidy; every Name() a comment gives against the functions of the
# code; every link of the Markdown files against the files and headings it names.
# clang-tidy needs a configured build (compile_commands.json) that takes in every target,
# the benchmarks and the terminal runs too, hence Google Benchmark and Xlib's headers.
lint lint-build fix-names: PACKAGES += libbenchmark-dev libx11-dev
lint-build: deps
	cmake -S . -B $(LINT_BUILD) -DKESTRAVON_BENCH=ON -DKESTRAVON_TERMINALS=ON $(CMAKE_FLAGS) > /dev/null

lint: lint-build
	.ci/check-format
	.ci/check-comment-names
	.ci/check-links
	JOBS=$(JOBS) .ci/check-tidy $(LINT_BUILD)

format:
	$(call install_packages,clang-format)
	.ci/check-format --fix

# Renames every declaration the naming check refuses together with its uses;
# clang-apply-replacements (clang-tools) writes the changes.
fix-names: PACKAGES += clang-tools
fix-names: lint-build
	JOBS=$(JOBS) .ci/check-names --fix $(LINT_BUILD)
	.ci/check-format --fix
	JOBS=$(JOBS) .ci/check-names $(LINT_BUILD)

terminals: deps terminals-deps
	cmake -S . -B $(TERMINALS_BUILD) -DKESTRAVON_TERMINALS=ON $(CMAKE_FLAGS)
	cmake --build $(TERMINALS_BUILD) -j$(JOBS) --target kestravon-terminals
	$(TERMINALS_BUILD)/tests/kestravon-terminals $(TERMINALS_ARGS)

# `make install` records where it installed and every file it wrote (INSTALL_RECORD), and
# `make uninstall` removes exactly those, from there, when it is given the same DESTDIR and
# PREFIX (packaging/install.cmake, packaging/uninstall.sh). `install-built` installs the
# build as it is, without building first: the tests install the build they run from.
INSTALL_RECORD ?= $(BUILD)/installed-files.txt
install_the_build = DESTDIR="$(DESTDIR)" cmake -DBUILD="$(BUILD)" -DPREFIX="$(PREFIX)" \
                    -DRECORD="$(INSTALL_RECORD)" -P packaging/install.cmake

install: build
	$(install_the_build)

install-built:
	$(install_the_build)

uninstall:
	@sh packaging/uninstall.sh "$(INSTALL_RECORD)" "$(DESTDIR)" "$(PREFIX)"

package package-test: BUILD = $(PACKAGE_BUILD)
package package-test: override CMAKE_FLAGS += $(PACKAGE_CMAKE_FLAGS)
package: build
	cd $(BUILD) && cpack -G DEB
package-test: test

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(LINT_BUILD) $(TERMINALS_BUILD) $(PACKAGE_BUILD)
