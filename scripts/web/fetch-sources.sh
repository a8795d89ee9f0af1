#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries the browser build compiles to WebAssembly, once,
# into "$1/src/<package>". A private apt folder carries deb-src entries made from the machine's own
# apt sources, so the system's apt configuration is left as it is.
set -euo pipefail
cache="$1"; shift
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$cache/src"

# deb-src lines for every "Types: deb" stanza of the system's deb822 sources (and one-line sources).
make_source_list() {
  local out="$apt_dir/sources.list"
  : >"$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() { if (types ~ /deb/ && uris != "" && suites != "") {
          n = split(suites, s, " "); for (i = 1; i <= n; i++)
            printf "deb-src [signed-by=%s] %s %s %s\n", key, uris, s[i], comps }
        types = uris = suites = comps = key = "" }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { types = $0 } /^URIs:/ { uris = $2 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      /^Signed-By:/ { key = $2 }
      END { flush() }' "$f" >>"$out"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >>"$out"
  fi
  [ -s "$out" ] || { echo "build-web: no apt sources found to make deb-src entries from" >&2; exit 1; }
}

apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
          -o "APT::Sandbox::User=root")

need_update=1
for pkg in "$@"; do
  [ -f "$cache/src/$pkg/.fetched" ] && continue
  if [ $need_update = 1 ]; then
    make_source_list
    apt-get "${apt_opts[@]}" update -qq
    need_update=0
  fi
  echo "build-web: fetching Debian source of $pkg"
  rm -rf "$cache/src/$pkg.tmp" && mkdir -p "$cache/src/$pkg.tmp"
  (cd "$cache/src/$pkg.tmp" && apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null)
  dir=$(find "$cache/src/$pkg.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$dir" ] || { echo "build-web: no source tree unpacked for $pkg" >&2; exit 1; }
  rm -rf "$cache/src/$pkg"
  mv "$dir" "$cache/src/$pkg"
  rm -rf "$cache/src/$pkg.tmp"
  touch "$cache/src/$pkg/.fetched"
done
