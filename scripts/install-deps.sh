#!/usr/bin/env bash
# Installs what Lantavue needs to build, run and test on Debian 12. Safe to run again:
# it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  # the checks of the source: the repository's clang-format style
  clang-format
  qt6-base-dev libgl1-mesa-dev qt6-gtk-platformtheme
  # the Wayland platform, for a native window in a Wayland session
  qt6-wayland
  # the desktop's file types, which the save dialog asks whether a suffix is an extension
  shared-mime-info
  libjpeg62-turbo-dev libpng-dev libgif-dev zlib1g-dev libssl-dev
  # colour management, and the screen's profile as the X server publishes it
  liblcms2-dev libxcb1-dev
  # the printer's own resolution
  libcups2-dev
  # the desktop: the session bus is Qt's own (qt6-base-dev); the X server's screen saver
  libx11-dev libxss-dev
  googletest libgtest-dev libbenchmark-dev
  # reference tools that check the written pictures
  libjpeg-turbo-progs pngcheck giflib-tools
  # printing through a CUPS scheduler of the tests' own
  cups printer-driver-cups-pdf poppler-utils util-linux
  python3
  # a Turkish locale, under which the C library's tolower does not lower "I"
  locales
  # renames on Windows disks: NTFS and FAT images the tests make and mount through FUSE
  ntfs-3g dosfstools fusefat
  # the help file: its compiler, a reader library's tools for its test, a viewer, and the
  # desktop opener through which the program hands the file to that viewer
  fp-utils-3.2.2 libchm-bin xchm xdg-utils
  # installing: the desktop entry's and the AppStream metainfo's checkers
  desktop-file-utils appstream
  # the Debian package: CPack's dependency scan (dpkg-shlibdeps, and file to find the programs)
  # and the package's checker
  dpkg-dev file lintian
  # the libFuzzer targets (fuzz/): Clang and its sanitizer and fuzzer runtimes
  clang libclang-rt-14-dev
  # the end-to-end tests: an X server, a window manager, real input, window queries and dumps
  xvfb xauth openbox xdotool x11-utils x11-apps
  # and reading the window as a screen reader does: a D-Bus session, the accessibility bus and
  # its Python client
  dbus-daemon at-spi2-core python3-pyatspi
  # the desktop's player controls driven as the desktop drives them, on a session bus of the
  # tests' own
  libglib2.0-bin dbus-bin
  # the same under Wayland: a headless compositor and the headers of its library, for the
  # module that gives it a keyboard
  weston libweston-10-dev
)

# The Turkish locale the case-rule test runs under, made once.
ensure_locales() {
  locale -a 2>/dev/null | grep -qix 'tr_TR.utf8' && return 0
  $sudo localedef -i tr_TR -f UTF-8 tr_TR.UTF-8 || true
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
ensure_locales
