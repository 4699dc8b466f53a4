#!/usr/bin/env bash
# cpack -G DEB: the package's fields and dependencies (from the linked libraries), that apt would
# install it here, and its content unpacked with dpkg -x into a throw-away root, checked as an
# installed tree, with both programs started from there.
set -u
build="$1"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
command -v dpkg-shlibdeps >/dev/null || { echo "SKIP: dpkg-dev is not installed"; exit 77; }
(cd "$root" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$root/cpack" >"$root/cpack.log" 2>&1) ||
    { cat "$root/cpack.log"; fail "cpack failed"; }
shopt -s nullglob
debs=("$root"/cpack/pallisto_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack wrote ${#debs[@]} packages named pallisto_*.deb"
deb="${debs[0]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pallisto ] || fail "the package is named $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is for $(field Architecture)"
depends="$(field Depends)"
# The linked libraries, and Qt's SVG plugins that draw the themed icons.
for library in libqt5widgets5 libqt5gui5 libqt5core5a libxml2 libopencv-imgproc406 libdeflate0 libpng16-16 libc6 libqt5svg5; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ "$(field Recommends)" == *fonts-lxgw-wenkai* ]] || fail "Recommends lacks the interface font"
# apt resolves the package against this system (it is not installed).
apt-get install --simulate --no-install-recommends "$deb" >"$root/apt.log" 2>&1 ||
    { cat "$root/apt.log"; fail "apt would not install the package"; }
grep -q '^Inst pallisto ' "$root/apt.log" || { cat "$root/apt.log"; fail "apt would not install pallisto"; }

dpkg -x "$deb" "$root" || fail "dpkg -x failed"
# Nothing outside /usr, and nothing of the build tree.
outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)"
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
dpkg-deb -c "$deb" | grep -q -e CMakeFiles -e '\.o$' && fail "the package holds build files"
check_tree
check_programs
echo "Debian package $(basename "$deb"): all checks passed"
