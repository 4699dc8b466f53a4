#!/usr/bin/env bash
# The web exports read by real consumers: CSS by tinycss2's parser, SCSS compiled by sassc, the
# design tokens checked against a schema written from the W3C draft's rules. Sources: the sample
# depot (with assistant colors and a set of two names alike) and a palette of awkward names.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
python=/usr/bin/python3
for tool in "$python" sassc; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
"$python" -c 'import tinycss2, jsonschema' 2>/dev/null || { echo "SKIP: python3-tinycss2 or python3-jsonschema missing"; exit 77; }

check() { # SOURCE NAME: writes NAME.css, NAME.scss, NAME.tokens.json and checks them
    local source="$1" name="$2"
    for extension in css scss tokens.json; do
        expect 0 "" --no-settings "$source" "$work/$name.$extension"
    done
    # The same identifiers and colors in all three.
    "$python" - "$work/$name" "$data/web/design-tokens.schema.json" <<'PY' || fail "$name: the web exports do not check"
import json, re, sys
import jsonschema, tinycss2

base, schema_path = sys.argv[1], sys.argv[2]

# CSS: one rule for :root whose declarations are all custom properties with a hash color.
sheet = tinycss2.parse_stylesheet(open(base + ".css", encoding="utf-8").read(), skip_comments=True,
                                  skip_whitespace=True)
assert len(sheet) == 1 and sheet[0].type == "qualified-rule", sheet
assert tinycss2.serialize(sheet[0].prelude).strip() == ":root"
css = []
for item in tinycss2.parse_declaration_list(sheet[0].content, skip_comments=True, skip_whitespace=True):
    assert item.type == "declaration", item
    assert item.name.startswith("--"), item.name
    value = [token for token in item.value if token.type != "whitespace"]
    assert len(value) == 1 and value[0].type == "hash", (item.name, item.value)
    css.append((item.name[2:], "#" + value[0].value))
names = [name for name, _ in css]
assert len(set(names)) == len(names), "duplicate custom properties"

# Design tokens: valid by the schema, in the same order with the same colors.
tokens = json.load(open(base + ".tokens.json", encoding="utf-8"), object_pairs_hook=lambda pairs: pairs)
jsonschema.validate(json.loads(open(base + ".tokens.json", encoding="utf-8").read()),
                    json.load(open(schema_path, encoding="utf-8")))
assert [(name, dict(token)["$value"]) for name, token in tokens] == css, "tokens differ from the CSS"

# SCSS: the same names after "$"; the file is compiled below.
scss = re.findall(r"^\$([^:]+): (#[0-9a-f]{6});$", open(base + ".scss", encoding="utf-8").read(), re.M)
assert scss == css, "SCSS differs from the CSS"
with open(base + "-use.scss", "w", encoding="utf-8") as use:
    use.write('@import "%s.scss";\n' % base.rsplit("/", 1)[1])
    for index, (name, _) in enumerate(scss):
        use.write(".c%d { color: $%s; }\n" % (index, name))
with open(base + "-expected.txt", "w", encoding="utf-8") as expected:
    expected.write("".join(color + "\n" for _, color in scss))
print(len(css), "colors")
PY
    (cd "$work" && sassc -t compact "$name-use.scss" "$name-use.css") || fail "$name: sassc refused the SCSS"
    # sassc writes each color as the shortest text of the same color (#fff, red): compare them
    # as colors, in order.
    "$python" - "$work/$name-use.css" "$work/$name-expected.txt" <<'PY' || fail "$name: sassc compiled other colors"
import re, sys
import tinycss2.color3 as color3
compiled = re.findall(r"color: ([^;]+);", open(sys.argv[1], encoding="utf-8").read())
expected = open(sys.argv[2], encoding="utf-8").read().split()
assert len(compiled) == len(expected), (len(compiled), len(expected))
for got, want in zip(compiled, expected):
    assert color3.parse_color(got) == color3.parse_color(want), (got, want)
PY
}

check "$(cd "$data/../.." && pwd)/resources/samples/sample_depot.ztc" depot
check "$data/web/names.gpl" names
grep -q -- '--sunset-orange-2: #ff8100;' "$work/names.css" || fail "the second Sunset Orange got no suffix"
grep -q '^\$color-3d-blue: #28323c;$' "$work/names.scss" || fail "3D Blue did not get its prefix"
cmp -s "$work/names.css" "$data/web/names.css" || fail "names.css differs from its fixture"
echo "web exports: all consumers accepted them"
