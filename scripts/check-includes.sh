#!/bin/sh
# Checks every #include of lib/, app/, tests/ and bench/ against the table of
# allowed include edges, DEPS at the root of the tree (its head explains it).
# Usage: check-includes.sh [ROOT]   (default: this tree)
# Prints each include the table does not allow, and each source no rule
# covers, and exits 1 when there is one.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
if [ ! -f DEPS ]; then
  echo "check-includes: no table $root/DEPS"
  exit 2
fi

sources=$(find lib app tests bench -type f \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' -o -name '*.rc' \) 2>/dev/null | LC_ALL=C sort)
[ -n "$sources" ] || exit 0

# The table first, then the list of sources, then the sources themselves.
printf '%s\n' "$sources" | awk '
function fail(text) { print text; failures++ }

# "a/b/../c/./d" -> "a/c/d"; "" when it climbs out of the tree.
function normalized(path,    parts, n, i, out, depth, kept) {
  n = split(path, parts, "/")
  depth = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (depth == 0) return ""; depth--; continue }
    kept[++depth] = parts[i]
  }
  out = kept[1]
  for (i = 2; i <= depth; i++) out = out "/" kept[i]
  return out
}

function folder_of(path) { return sub(/\/[^\/]*$/, "", path) ? path : "" }

# The file an include names, as the compiler would find it: a quoted name
# beside the including file first, then below each include root. "" for a
# file outside the tree (the system, the toolchain, GoogleTest).
function resolved(from, name, quoted,    candidate, i) {
  if (quoted) {
    candidate = normalized(folder_of(from) "/" name)
    if (candidate in exists) return candidate
  }
  for (i = 1; i <= nroots; i++) {
    candidate = normalized(roots[i] "/" name)
    if (candidate in exists) return candidate
  }
  return ""
}

# Whether the path is the prefix itself or lies below it: "lib/OrnLX/OrnLXUtils"
# covers the folder lib/OrnLX/OrnLXUtils/ and the umbrella header beside it
# (lib/OrnLX/OrnLXUtils.h), not lib/OrnLX/OrnLXUtilsX.h.
function covers(prefix, path,    next_char) {
  if (substr(path, 1, length(prefix)) != prefix) return 0
  if (length(path) == length(prefix)) return 1
  next_char = substr(path, length(prefix) + 1, 1)
  return next_char == "/" || next_char == "."
}

# The rule of a file: the longest prefix in the table that covers it.
function rule_of(path,    key, best) {
  best = ""
  for (key in allowed)
    if (covers(key, path) && length(key) > length(best)) best = key
  return best
}

# A file may include the files that follow its own rule, and what the rule lists.
function allows(rule, target,    entries, n, i) {
  if (rule_of(target) == rule) return 1
  n = split(allowed[rule], entries, " ")
  for (i = 1; i <= n; i++)
    if (covers(entries[i], target)) return 1
  return 0
}

function check(file,    line, number, rest, quoted, close_char, name, target, rule) {
  rule = rule_of(file)
  if (rule == "") { fail(file ": no rule in DEPS covers this file"); return }
  number = 0
  while ((getline line < file) > 0) {
    number++
    if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
    rest = line
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", rest)
    quoted = substr(rest, 1, 1) == "\""
    close_char = quoted ? "\"" : ">"
    name = substr(rest, 2)
    if (index(name, close_char) == 0) continue
    name = substr(name, 1, index(name, close_char) - 1)
    target = resolved(file, name, quoted)
    if (target == "" || allows(rule, target)) continue
    fail(file ":" number ": includes " target " (rule " rule ")")
  }
  close(file)
}

BEGIN {
  nroots = split("lib app tests", roots, " ")
  while ((getline line < "DEPS") > 0) {
    sub(/#.*/, "", line)
    if (line !~ /:/) continue
    key = line; sub(/:.*/, "", key); gsub(/[ \t]/, "", key)
    value = line; sub(/^[^:]*:/, "", value); gsub(/[ \t]+/, " ", value)
    allowed[key] = allowed[key] " " value
  }
  close("DEPS")
}

{ exists[$0] = 1; files[++nfiles] = $0 }

END {
  for (i = 1; i <= nfiles; i++) check(files[i])
  if (failures) {
    print failures " include(s) or file(s) not allowed by DEPS; change the include, or the table with its reason."
    exit 1
  }
}'
