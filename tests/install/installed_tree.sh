#!/usr/bin/env bash
# cmake --install into a throw-away prefix: the menu entry, icons, file types, metadata, manual
# pages, both programs and the resources are there, each accepted by the tool that reads it.
set -u
build="$1"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cmake --install "$build" --prefix "$root/usr" >"$root/install.log" || { cat "$root/install.log"; fail "cmake --install failed"; }
check_tree
check_programs
echo "installed tree: all checks passed"
