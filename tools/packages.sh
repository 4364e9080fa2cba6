# Debian packages the build, the program, the tests and the fuzzers need; sourced by the scripts.

BUILD_PACKAGES=(cmake make g++ pkgconf qt6-base-dev libgl-dev libcanberra-dev libxcb1-dev
                libxft-dev)
RUN_PACKAGES=(qt6-qpa-plugins qt6-wayland libcanberra-pulse sound-theme-freedesktop
              fonts-dejavu-core fonts-dejavu-extra)
TEST_PACKAGES=(python3 libwayland-dev xvfb xauth xserver-xorg-core xserver-xorg-video-dummy openbox xfwm4 kwin-x11 i3-wm
               icewm xdotool wmctrl x11-utils x11-apps x11-xserver-utils imagemagick
               pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber sox locales tzdata
               fonts-lohit-knda lintian desktop-file-utils appstream libsm-dev libice-dev
               x11-session-utils qt6-gtk-platformtheme qt6ct
               dbus libglib2.0-bin at-spi2-core python3-gi gir1.2-atspi-2.0)
# What a contributor's desktop (Xfce, Plasma, MATE) brings that changes how the
# tests' services start: D-Bus autolaunching on X11. CI's Debian 13 root has it.
DESKTOP_PACKAGES=(dbus-x11)
# What a Plasma 6 desktop brings that the dialog shows: Plasma's widget style
# for Qt 6, where Debian packs Plasma 6 (Debian 13 on). CI's Debian 13 root has it.
PLASMA6_DESKTOP_PACKAGES=(kde-style-breeze)
# What builds the Debian packages (tools/build-deb, from debian/) beside the build packages.
DEB_PACKAGES=(dpkg-dev debhelper build-essential)
# The end-to-end tests under Wayland compositors (ctest label `wayland`).
WAYLAND_TEST_PACKAGES=(mutter kwin-wayland sway xwayland dbus xterm iproute2 grim)
# The runtime package follows the release's default clang.
FUZZ_PACKAGES=(clang libclang-rt-dev)

# True where the release packs Plasma 6 or later (Debian 12's Plasma is 5, for Qt 5).
packs_plasma6() {
    local version
    version=$(apt-cache policy plasma-integration 2>/dev/null | sed -n 's/^ *Candidate: *//p')
    [ -n "$version" ] && [ "$version" != "(none)" ] && dpkg --compare-versions "$version" ge 6
}

# True when commands can run as root: as root, or through sudo.
can_be_root() {
    [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null
}

# Runs a command as root; without a way to, stops the script with one line that
# says what to run as root.
as_root() {
    if ! can_be_root; then
        echo "$0: sudo is not installed; as root, run: $*" >&2
        exit 1
    fi
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs what is missing, and nothing when all is there.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    if ! can_be_root; then
        echo "$0: packages are missing and sudo is not installed; as root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Generates the locales the clock tests start the program with.
ensure_locales() {
    local missing=()
    for locale in "$@"; do
        locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}" || missing+=("$locale")
    done
    [ ${#missing[@]} -eq 0 ] && return
    for locale in "${missing[@]}"; do
        as_root sed -i "s/^# *\(${locale} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${locale} UTF-8" /etc/locale.gen || echo "${locale} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen
}
