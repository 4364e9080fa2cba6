# Debian packages the benchmark needs beyond those of the build and the tests
# (git builds the variants given as revisions, sway is the Wayland desktop);
# sourced by bench/run.

BENCH_PACKAGES=(gcc libxcb1-dev libxcb-damage0-dev libxcb-xinput-dev x11-apps dbus-daemon
                valgrind strace git sway)
