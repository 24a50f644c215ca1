# Debian packages the project needs, and the one check that installs them when they are missing.
# Sourced by play.sh and test.sh.

# What building and running the game needs.
JIKABAN_GAME_PACKAGES=(
  g++ cmake make
  qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev libfontconfig-dev pkg-config
  # XSettings, the window destroyed under the game and the frame the window manager will add,
  # over Qt's X connection
  libxcb1-dev
  libxcb-xkb-dev  # a held key repeated as presses alone, asked on that connection
  libwayland-dev  # which decorations the Wayland compositor offers
  fonts-ipafont-gothic fonts-dejavu-core
  # the beep: libcanberra (loaded at run time), its sound-server backend and the bell sound
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  qt6-translations-l10n  # Qt's own texts (the number box's menu) in Japanese
)

# What building and running every test needs, on top of the game's.
JIKABAN_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  valgrind  # the benchmarks' instruction counts, and the client requests that mark what they count
  libfreetype-dev zlib1g-dev libpng-dev fonts-aoyagi-kouzan-t fonts-aoyagi-soseki
  xvfb xauth x11-utils imagemagick
  # the screen reader's view (tests/atspi) and the package check (packaging/check_package.sh)
  python3-pyatspi at-spi2-core dbus-daemon python3-xlib
  # a whole game heard through the Orca screen reader, its speech played into a null sink
  # (tests/atspi/orca_test.py)
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  dpkg-dev file desktop-file-utils appstream
  # the beep heard by a private sound server, PulseAudio and PipeWire with its Pulse server and
  # session manager, on a headless Wayland compositor too, and the desktop's sound settings
  # (tests/sound)
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber weston gsettings-desktop-schemas
  # schemas of its own for the desktop settings test (tests/desktop)
  libglib2.0-bin
  # a headless Wayland compositor that decorates the window itself, server side (tests/desktop)
  sway
  # a platform theme the player chooses (tests/desktop) and the GNOME-like start-up (bench/),
  # and the manual page's check
  qt6-gtk-platformtheme man-db groff-base
  # the font fallback: a Japanese Gothic to fall back on, and a Mincho face after it
  fonts-vlgothic fonts-ipafont-mincho
  # the Japanese input methods Debian's desktops set up, fcitx5 and ibus with Mozc, typing into
  # the game (tests/input_method_test.py); Qt 6 has its own ibus plugin
  fcitx5 fcitx5-mozc fcitx5-frontend-qt6 mozc-server ibus ibus-mozc
  # real window managers placing the window and its help on small screens (tests/ui)
  openbox xfwm4
  # the sanitizer, fuzzer and soak stages (clang's libFuzzer runtime, real input on Xvfb)
  python3 clang libclang-rt-14-dev xdotool
  # the format check: one formatter version, since another lays the same code out differently,
  # and the tracked files it checks
  clang-format-14 git
)

# Installs whatever of the given packages is missing; as a non-root user it only names them.
jikaban_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}) or run this script as root." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}
