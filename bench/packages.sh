# Debian packages the benchmark needs beyond those of the build and the tests
# (git builds the variants given as revisions, sway is the Wayland desktop,
# fontconfig lists and caches the desktop rows' fonts);
# sourced by bench/run.

BENCH_PACKAGES=(gcc libxcb1-dev libxcb-damage0-dev libxcb-xinput-dev x11-apps dbus-daemon
                valgrind strace git sway fontconfig)

# Qt's plugins as Debian installs them with Qt: what libqt6gui6 recommends
# (its platform themes among them), which apt brings unless told not to.
qt_recommended_packages() {
    apt-cache depends --recommends libqt6gui6 2>/dev/null | sed -n 's/^ *Recommends: *\([^<]*\)$/\1/p'
}

# Plasma's Qt 6 theme and style, for the Plasma desktop row: only where Debian
# packs them for Qt 6 (Debian 13 on; Debian 12's are for Plasma 5 and Qt 5).
PLASMA_PACKAGES=(plasma-integration breeze)

# The Plasma packages where the release packs Plasma 6 or later.
plasma6_packages() {
    if packs_plasma6; then
        echo "${PLASMA_PACKAGES[@]}"
    fi
}
