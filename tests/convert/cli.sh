#!/usr/bin/env bash
# pallisto-convert's command line: formats by name and option, standard input and output, the
# export settings from the settings file and the options, messages and statuses, atomic output.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# No window system behind it: not even Qt's GUI library is loaded.
if ldd "$bin" | grep -E "libQt5(Gui|Widgets)|libGL|libX11"; then fail "pallisto-convert loads GUI libraries"; fi

expect 0 "" --help
[[ "$out" == *"USAGE:"* && "$out" == *"--swatch-space=SPACE"* ]] || fail "--help does not show the usage"
expect 0 "" -v
[[ "$out" == "pallisto-convert (Pallisto v2"* ]] || fail "-v prints \"$out\""

# Mistakes of the command line, unreadable and refused input, and outputs that cannot be written.
echo "old" >"$work/keep.gpl"
mkdir "$work/folder.gpl"
printf 'not a palette' >"$work/plain"
printf '{"version": ' >"$work/cut.zts"
printf 'GIMP Palette\n' >"$work/empty.gpl"
cases=(
    "1|Unknown option 'bogus'|--bogus $data/palette.gpl $work/a.gpl"
    "1|give one input and one output|$data/palette.gpl"
    "1|cannot tell the format of $work/plain from its name|$work/plain $work/a.gpl"
    "1|cannot tell the format of $work/a.png|$data/palette.gpl $work/a.png"
    "1|unknown format \"png\"|--to=png $data/palette.gpl $work/a.gpl"
    "1|give the format of standard input with --from|- $work/a.gpl"
    "1|give the format of standard output with --to|$data/palette.gpl -"
    "1|css is written only|$work/x.css $work/a.gpl"
    "1|--swatch-space takes rgb, hsv, cmyk, lab or gray: \"xyz\"|--swatch-space=xyz $data/palette.gpl $work/a.aco"
    "1|--illuminant takes 0 to 19: \"20\"|--illuminant=20 $data/palette.gpl $work/a.aco"
    "1|--set takes a set number from 1|--set=0 $data/depot.ztc $work/a.zts"
    "1|the settings file $work/none.json does not exist|--settings=$work/none.json $data/palette.gpl $work/a.gpl"
    "2|cannot read $work/missing.gpl|$work/missing.gpl $work/a.gpl"
    "2|cannot read $work/folder.gpl|$work/folder.gpl $work/a.gpl"
    "2|Import color set error. Color tags do not exist. Detail: color_3|$data/broken.zts $work/a.gpl"
    "2|Import color file error. Color file is broken. Detail: [json.exception.parse_error|$work/cut.zts $work/a.gpl"
    "2|Import color list from GIMP palette file error. Detail: no color can be read|$work/empty.gpl $work/keep.gpl"
    "2|Import color list from Adobe swatch file error.|$data/broken.aco $work/keep.gpl"
    "2|there is no set 3|--set=3 $data/depot.ztc $work/keep.gpl"
    "3|a set document holds one color set, and the depot holds 2|$data/depot.ztc $work/keep.zts"
    "3|cannot write $work/keep.gpl/a.gpl|$data/palette.gpl $work/keep.gpl/a.gpl"
    "3|cannot write $work/folder.gpl|$data/palette.gpl $work/folder.gpl"
)
for c in "${cases[@]}"; do
    IFS='|' read -r want_rc want_text words <<<"$c"
    # shellcheck disable=SC2086 # the words are split on purpose
    expect "$want_rc" "$want_text" $words
    [ -z "$out" ] || fail "a failed run wrote to standard output: $out"
done
[ "$(cat "$work/keep.gpl")" = "old" ] || fail "a failed conversion changed the existing output"
[ ! -e "$work/a.gpl" ] && [ ! -e "$work/keep.zts" ] || fail "a failed conversion left an output"

# Standard input to standard output, the formats given by option.
expect 0 "" --from=gpl --to=gpl - - <"$data/palette.gpl"
stdout_gpl="$out"
expect 0 "" "$data/palette.gpl" "$work/file.gpl"
[ "$stdout_gpl" = "$(cat "$work/file.gpl")" ] || fail "standard output differs from the file"
expect 0 "" --to=css "$data/palette.gpl" "$work/no-extension"
grep -q -- '--sunset-orange: #ff8000;' "$work/no-extension" || fail "--to=css did not write CSS"

# A palette keeps its colors and names through every palette format.
for format in aco ase gpl xml; do
    expect 0 "" "$data/palette.gpl" "$work/via.$format"
    expect 0 "" "$work/via.$format" "$work/back-$format.gpl"
    cmp -s "$work/file.gpl" "$work/back-$format.gpl" || fail "the palette changed through $format"
done

# A depot: the grid companion beside an exchange file, no companion with an empty suffix, one set
# chosen with --set, and documents written again byte for byte.
expect 0 "" --no-settings "$data/depot.ztc" "$work/depot.gpl"
[ -s "$work/depot_Grid.gpl" ] || fail "no grid companion beside depot.gpl"
expect 0 "" --no-settings --grid-suffix= "$data/depot.ztc" "$work/nogrid.gpl"
[ ! -e "$work/nogrid_Grid.gpl" ] || fail "an empty --grid-suffix still wrote a companion"
expect 0 "" --set=2 "$data/depot.ztc" "$work/second.zts"
grep -q '"type": "set"' "$work/second.zts" || fail "--set=2 did not write a set document"
expect 0 "" "$work/second.zts" "$work/second-again.zts"
cmp -s "$work/second.zts" "$work/second-again.zts" || fail "a set document changed when written again"
expect 0 "" "$data/depot.ztc" "$work/depot.json"
grep -q '"type": "depot"' "$work/depot.json" || fail "a depot written as .json is no depot document"

# A depot with a broken set: its good sets convert, and the broken one is named.
python3 - "$data/depot.ztc" "$work/partial.ztc" <<'PY'
import json, sys
depot = json.load(open(sys.argv[1], encoding="utf-8"))
depot["palettes"].append(5)
json.dump(depot, open(sys.argv[2], "w", encoding="utf-8"))
PY
expect 0 '[id 3] "5 ..." is not a dict.' "$work/partial.ztc" "$work/partial.gpl"
[ -s "$work/partial.gpl" ] || fail "the good sets of a partly broken depot were not converted"

# The export settings: the user's settings file, overridden by an option, or left out.
mkdir -p "$HOME/Documents/Pallisto"
echo '{"version": "v2.8.27-x2d3s3-pre", "export_swatch_ctp": "gray", "export_grid_extns": "-board"}' \
    >"$HOME/Documents/Pallisto/settings.json"
expect 0 "" "$data/set.zts" "$work/user.aco"
[ -s "$work/user-board.aco" ] || fail "the grid suffix of the settings file was not used"
# Color space 8 (gray) in the first record of the swatch file: bytes 4-5.
[ "$(od -An -tx1 -j4 -N2 "$work/user.aco" | tr -d ' ')" = "0008" ] || fail "the settings file's gray space was not used"
expect 0 "" --swatch-space=rgb "$data/set.zts" "$work/rgb.aco"
[ "$(od -An -tx1 -j4 -N2 "$work/rgb.aco" | tr -d ' ')" = "0000" ] || fail "--swatch-space did not override the settings file"
expect 0 "" --no-settings "$data/set.zts" "$work/default.aco"
[ -s "$work/default_Grid.aco" ] && [ ! -e "$work/default-board.aco" ] || fail "--no-settings still read the settings file"
echo '{"version": ' >"$HOME/Documents/Pallisto/settings.json"
expect 0 "is not used" "$data/set.zts" "$work/broken-settings.aco"
[ "$(cat "$HOME/Documents/Pallisto/settings.json")" = '{"version": ' ] || fail "the broken settings file was touched"
expect 1 "cannot use the settings file" --settings="$HOME/Documents/Pallisto/settings.json" "$data/set.zts" "$work/x.aco"

echo "pallisto-convert command line: all cases passed"
