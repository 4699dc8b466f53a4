# Shared by the scripts that check an installed Pallisto ($root/usr): sourced after `set -u`, with
# $build the build folder. Gives $root (a throw-away folder, removed on exit), $data, $id and:
#   fail MESSAGE            print the message and exit 1
#   check_tree              every file the desktop needs is in $root/usr, and each checks
#   check_programs          both programs run from $root/usr/bin: the version, a conversion, and
#                           Pallisto started once headless on a set document, asked for its set
#                           through its local service and ended
data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
root="$(mktemp -d)"
trap 'rm -rf "$root"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
id=org.example.pallisto.Pallisto
sizes="16 22 24 32 48 64 128 256 512"
export HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/home/.config"
export XDG_DATA_HOME="$root/home/.local/share"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check_tree() {
    local usr="$root/usr" size path
    local files=(bin/pallisto bin/pallisto-convert "share/applications/$id.desktop"
                 "share/metainfo/$id.metainfo.xml" "share/mime/packages/$id.xml"
                 "share/icons/hicolor/scalable/apps/$id.svg" share/pallisto/langs/zh.qm
                 share/pallisto/styles/default.qss share/pallisto/samples/sample_depot.ztc
                 share/pallisto/samples/dusk_lake.jpg)
    for size in $sizes; do
        files+=("share/icons/hicolor/${size}x$size/apps/$id.png"
                "share/icons/hicolor/${size}x$size/mimetypes/application-x-pallisto-set.png"
                "share/icons/hicolor/${size}x$size/mimetypes/application-x-pallisto-depot.png")
    done
    local man
    for man in pallisto pallisto-convert; do
        if [ -e "$usr/share/man/man1/$man.1.gz" ]; then
            files+=("share/man/man1/$man.1.gz")
        else
            files+=("share/man/man1/$man.1")
        fi
    done
    for path in "${files[@]}"; do
        [ -s "$usr/$path" ] || fail "not installed: $path"
    done
    [ -x "$usr/bin/pallisto" ] && [ -x "$usr/bin/pallisto-convert" ] || fail "the programs are not executable"

    # Each icon is as large as its folder says; the SVG is well-formed XML.
    for size in $sizes; do
        for path in "apps/$id" mimetypes/application-x-pallisto-set mimetypes/application-x-pallisto-depot; do
            [ "$(identify -format '%w %h' "$usr/share/icons/hicolor/${size}x$size/$path.png")" = "$size $size" ] ||
                fail "the $size px icon $path.png has another size"
        done
    done
    xmllint --noout "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon is not well-formed"

    desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate refused the entry"
    appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$root/appstream.log" ||
        { cat "$root/appstream.log"; fail "appstreamcli refused the metainfo"; }

    # The manual pages: groff reads them without a warning, and their NAME lines are what the
    # system's man-db indexes.
    for man in pallisto pallisto-convert; do
        local page="$usr/share/man/man1/$man.1"
        [ -e "$page.gz" ] && { gzip -dc "$page.gz" >"$root/$man.1"; page="$root/$man.1"; }
        groff -man -ww -z "$page" 2>"$root/groff.log" && [ ! -s "$root/groff.log" ] ||
            { cat "$root/groff.log"; fail "groff warns about $man.1"; }
        lexgrog "$page" | grep -q "\"$man - " || fail "$man.1 has no NAME line for the index"
    done
    MANWIDTH=100 man -l "$root/usr/share/man/man1/pallisto-convert.1"* 2>/dev/null |
        grep -q -- '--swatch-space=SPACE' || fail "the converter's manual page lacks its options"
    MANWIDTH=100 man -l "$root/usr/share/man/man1/pallisto.1"* 2>/dev/null |
        grep -q -- '-t, --temporary' || fail "the program's manual page lacks its options"

    # The file types, seen by the desktop's own lookup (GIO over shared-mime-info): by name, by
    # content alone, and ordinary JSON left alone; and Pallisto registered to open them.
    update-mime-database "$usr/share/mime" 2>/dev/null || fail "update-mime-database refused the file types"
    update-desktop-database "$usr/share/applications" 2>/dev/null || fail "update-desktop-database failed"
    cp "$data/set.zts" "$root/a.zts"
    cp "$data/set.zts" "$root/set-without-extension"
    cp "$data/depot.ztc" "$root/b.ztc"
    cp "$data/depot.ztc" "$root/depot-without-extension"
    echo '{"type": "set", "palettes": []}' >"$root/other.json"
    local file type
    for pair in a.zts:application/x-pallisto-set set-without-extension:application/x-pallisto-set \
                b.ztc:application/x-pallisto-depot depot-without-extension:application/x-pallisto-depot \
                other.json:application/json; do
        file="${pair%%:*}" type="${pair#*:}"
        local seen
        seen="$(XDG_DATA_DIRS="$usr/share:/usr/share" gio info -a standard::content-type "$root/$file" 2>/dev/null |
                sed -n 's/^ *standard::content-type: //p')"
        [ "$seen" = "$type" ] || fail "$file is seen as \"$seen\", not $type"
    done
    for type in application/x-pallisto-set application/x-pallisto-depot; do
        PATH="$usr/bin:$PATH" XDG_DATA_DIRS="$usr/share:/usr/share" gio mime "$type" 2>/dev/null | grep -q "$id.desktop" ||
            fail "Pallisto is not registered for $type"
    done
}

check_programs() {
    local usr="$root/usr"
    unset PALLISTO_RESOURCE_DIR # each finds its resource folder beside its own bin/
    [[ "$("$usr/bin/pallisto" -v)" == "Pallisto v2.8.27"* ]] || fail "the installed pallisto -v failed"
    "$usr/bin/pallisto-convert" --no-settings "$usr/share/pallisto/samples/sample_depot.ztc" "$root/depot.css" ||
        fail "the installed converter failed"
    grep -q -- '--sunset-harbour-1-1: #' "$root/depot.css" || fail "the installed converter wrote no CSS"

    # Started as a file manager starts it (the file as its argument), headless.
    local port
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    QT_QPA_PLATFORM=offscreen "$usr/bin/pallisto" -t -p "$port" "$data/set.zts" >"$root/out" 2>"$root/err" &
    pid=$!
    local reply
    reply="$(python3 - "$port" "data" <<'PY'
import socket, sys, time
for _ in range(600):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=20)
        break
    except OSError:
        time.sleep(0.1)
else:
    sys.exit("no service")
s.sendall(sys.argv[2].encode())
s.shutdown(socket.SHUT_WR)
reply = b""
while chunk := s.recv(65536):
    reply += chunk
print(reply.decode())
PY
)" || { cat "$root/err"; fail "the installed pallisto did not start"; }
    # The set document's main color (color_0 of the fixture) is the current set's.
    local main
    main="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["palettes"][0]["color_0"]["hex_code"])' "$data/set.zts")"
    [[ "$reply" == *"$main"* ]] || fail "the set given on the command line was not opened: $reply"
    python3 -c 'import socket, sys; s = socket.create_connection(("127.0.0.1", int(sys.argv[1]))); s.sendall(b"exitF"); s.shutdown(socket.SHUT_WR); s.recv(1)' "$port"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the installed pallisto did not end on request"
    wait "$pid" || fail "the installed pallisto ended with status $?"
    pid=""
}
