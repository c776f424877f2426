# The two commands of the README, and a few more.
#   make run        build the programs and the bundle's signature (not the tests or the benchmarks) and
#                   start the application (under Xvfb with openbox when there is no display), beside the
#                   local account service unless /etc/vesk-redav/services.conf names another
#                   (scripts/with-account-service)
#   make test       build everything and run every test
#   make test-asan  the same with AddressSanitizer and UndefinedBehaviorSanitizer
#   make bench      build everything with the benchmarks and run the benchmarks
#   make programs   build the programs and the bundle's signature only (what run and the trials use)
#   make trial      start the application on the trial-run script scripts/trial-run.txt
#   make trial-safe-internet   the same with scripts/trial-safe-internet.txt (Safe Internet's modes)
#   make trial-account         the same with scripts/trial-account.txt (sign-in, restore, refresh, sign-out)
#   make trial-shell           the same with scripts/trial-shell.txt (screens by URL, updates, the quit roads),
#                              from a copy installed in a scratch folder
#   make trial-lock            the same with scripts/trial-lock.txt (PIN lockout, the emergency pass, the
#                              emergency quit)
#   make trial-mindful-pause   the same with scripts/trial-mindful-pause.txt (a guarded application and a
#                              guarded site paused and answered; the screens' figures)
#   make trial-block-editor    the same with scripts/trial-block-editor.txt (a session of each kind made,
#                              inspected, edited and stopped; a strict one locked)
#   make trial-blocker         the same with scripts/trial-blocker.txt (time limits on an app and a site,
#                              the time-left pill, a category of sites blocked)
#   make trial-home            the same with scripts/trial-home.txt (the home screen's cards, guards and
#                              Safe Internet levels, and the usage reports of three days of use)
#   make trial-desktop         the application on a real X11 desktop of its own (Xvfb and openbox) with two
#                              real programs: a session blocks the clock, the shield covers it and it is
#                              ended, the terminal runs on (scripts/trial-desktop; screenshots in
#                              build/<preset>/trial-desktop/)
#   make trial-browser         websites blocked in a real Firefox ESR on an X11 desktop of its own: the
#                              blocking services read the browser through AT-SPI2 and steer a blocked
#                              site's tab to the shield page, a guarded site's to the pause page
#                              (scripts/trial-browser; screenshots in build/<preset>/trial-browser/);
#                              BROWSER=chromium for Chromium (not installed by install-deps)
#   make trial-protection      the real guard and relaunch helper against the installed application
#                              (scripts/trial-protection: deletion restored, a kill reopened, a changed
#                              copy refused, the guard's removal of itself)
#   make trial-onboarding      three first runs (personal, a child's Mac paired, an organisation's Mac
#                              enrolled) against the local fake pairing and enrolment service
#                              (scripts/trial-onboarding), each step printed
#   make trial-first-run       the three first runs pressed through the screens' own models against the
#                              local account service (scripts/trial-first-run: sign-in through its page,
#                              a child's computer paired, an organisation's enrolled; what is enforced;
#                              as root, Safe Internet through the daemon's real service under a scratch root)
#   make trial-profile         the same as make trial with scripts/trial-profile.txt (the profile, the language
#                              and appearance, the referral programme, account deletion refused)
#   make trial-organisation    an organisation's Mac and a child's Mac against the local fake organisation
#                              and pairing service (scripts/trial-organisation: enrolment, restrictions, a
#                              site request approved, pairing, a parent's unlock and a pushed limit)
#   make trial-parental        a parent's Mac against the local fake account service with two children
#                              (scripts/trial-parental: sign-in, the children, an app blocked, a limit, a tab
#                              off and on again), each protection tab's state printed after every step
#   make trial-managed         a parent's Mac with a child's managed iPhone (scripts/trial-managed: its
#                              record, an app blocked on a schedule, a daily limit, a locate request and its
#                              point), the rules' states printed after every step
#   make trial-prayer          prayer times in Karachi against the local fake prayer-data service
#                              (scripts/trial-prayer: a city picked from the search, the day's windows, a
#                              reminder and its adhan with time skipped, the widget following the window)
#   make trial-safe-internet-real   as root: the daemon's real Safe Internet service in front of the local
#                              fake resolver (scripts/trial-safe-internet-real). It CHANGES THIS MACHINE'S
#                              RESOLVER for its run, and puts it back.
#   make trial-service-manager as root where systemd runs: the daemon's units installed, enabled and
#                              started, the guard killed and started again by systemd, everything removed
#                              (scripts/trial-service-manager; it says so and does nothing without systemd)
#   make trial-habits          the habit tracker over a week (scripts/trial-habits.txt: built-in and custom
#                              habits added, days ticked with time skipped, the runs, the week's, month's
#                              and year's reports, and the home screen's habit card)

PRESET ?= default
JOBS ?= $(shell nproc)

.PHONY: all deps configure build programs run trial trial-safe-internet trial-account trial-shell trial-lock trial-mindful-pause trial-block-editor trial-blocker trial-home trial-desktop trial-browser trial-protection trial-organisation trial-onboarding trial-first-run trial-profile trial-parental trial-managed trial-prayer trial-habits trial-safe-internet-real trial-service-manager test test-asan bench clean

all: build

deps:
	@scripts/install-deps

# Configured once: afterwards the build itself runs CMake again whenever a CMake file or a globbed folder
# changes, so a second configure here would only cost time on every make.
configure: deps
	@[ -f build/$(PRESET)/build.ninja ] || cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

programs: configure
	@cmake --build --preset $(PRESET) --target vesk_programs

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

run: programs
	@scripts/run-app build/$(PRESET)

trial: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-run.txt

trial-safe-internet: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-safe-internet.txt

trial-account: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-account.txt

trial-shell: programs
	@root=$$(mktemp -d) && VESK_ROOT="$$root" VESK_TRIAL_SIGNING_KEY="$(CURDIR)/build/$(PRESET)/signing/development-signing.key" \
	  scripts/run-app build/$(PRESET) --installed --simulate scripts/trial-shell.txt; rm -rf "$$root"

trial-lock: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-lock.txt

trial-mindful-pause: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-mindful-pause.txt

trial-block-editor: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-block-editor.txt

trial-blocker: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-blocker.txt

# Its clock starts at a fixed time (a Monday morning, this machine's wall-clock time), so that the reports
# of its three days are the same whenever it is started.
trial-home: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-home.txt --start-at 2025-03-10T08:00

trial-habits: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-habits.txt --start-at 2026-12-07T08:00

trial-safe-internet-real: configure
	@cmake --build --preset $(PRESET) --target VeskRuzavRuzav vesk-fake-doh vesk-dns-request
	@scripts/trial-safe-internet-real build/$(PRESET)

trial-service-manager: programs
	@scripts/trial-service-manager build/$(PRESET)

trial-desktop: programs
	@scripts/trial-desktop build/$(PRESET)

trial-browser: configure
	@cmake --build --preset $(PRESET) --target vesk-trial-browser
	@scripts/trial-browser build/$(PRESET)

trial-protection: programs
	@scripts/trial-protection build/$(PRESET)

trial-onboarding: programs
	@cmake --build --preset $(PRESET) --target vesk-fake-org-service
	@scripts/trial-onboarding build/$(PRESET)

trial-first-run: programs
	@cmake --build --preset $(PRESET) --target vesk-fake-doh
	@scripts/trial-first-run build/$(PRESET)

trial-profile: programs
	@scripts/run-app build/$(PRESET) --simulate scripts/trial-profile.txt

trial-organisation: programs
	@cmake --build --preset $(PRESET) --target vesk-fake-org-service
	@scripts/trial-organisation build/$(PRESET)

trial-parental: programs
	@cmake --build --preset $(PRESET) --target vesk-fake-org-service
	@scripts/trial-parental build/$(PRESET)

trial-managed: programs
	@cmake --build --preset $(PRESET) --target vesk-fake-org-service
	@scripts/trial-managed build/$(PRESET)

trial-prayer: programs
	@cmake --build --preset $(PRESET) --target vesk-fake-prayer-data
	@scripts/trial-prayer build/$(PRESET)

bench: build
	@cmake --build --preset $(PRESET) --target vesk_benchmarks
	@scripts/run-benchmarks build/$(PRESET)

clean:
	rm -rf build
