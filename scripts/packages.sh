# Shared by scripts/run and scripts/test: installs the Debian packages Pallisto needs, only when
# some of them are missing. Source it, then call ensure_packages PACKAGE...
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qtbase5-dev libqt5svg5-dev qttools5-dev
                qttools5-dev-tools qt5-image-formats-plugins nlohmann-json3-dev libxml2-dev
                libopencv-core-dev libopencv-imgproc-dev libdeflate-dev libpng-dev
                fonts-lxgw-wenkai qttranslations5-l10n
                libxcb1-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
               libxml2-utils netcat-openbsd socat libxcb1-dev
               desktop-file-utils appstream shared-mime-info libglib2.0-bin groff-base man-db
               dpkg-dev sassc python3 python3-tinycss2 python3-jsonschema dbus-daemon)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}" >&2
    $sudo apt-get update -q >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}
