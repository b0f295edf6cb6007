#!/bin/sh
# Runs a command on a Mac-shaped host:
#   mac-shaped.sh COMMAND [ARG...]
# In a private mount namespace /bin/sh is bash started as sh (POSIX mode, as
# macOS's /bin/sh is), and first on PATH stand in macOS's tools: stat and
# readlink answer as BSD's do (-c and -f are illegal options; stat -f takes
# BSD's formats), and sw_vers prints two tabs after each name. The real
# tools stay where they are, for the tests' own checks.
set -eu
dir=$(mktemp -d /tmp/orn-mac-shaped-XXXXXX)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/stat" <<'STAT'
#!/bin/sh
# BSD stat: stat -f FORMAT FILE, with %Mp %Lp %p %u %g %N.
if [ "$#" -ne 3 ] || [ "$1" != -f ]; then
  echo "stat: illegal option -- ${1#-}" >&2
  echo "usage: stat [-FLnq] [-f format | -l | -r | -s | -x] [-t timefmt] [file ...]" >&2
  exit 1
fi
m=$(/usr/bin/stat -c %04a -- "$3") || exit 1
o=$(/usr/bin/stat -c %u:%g -- "$3") || exit 1
printf '%s\n' "$2" | sed "s/%Mp/${m%???}/g; s/%Lp/${m#?}/g; s/%p/10${m}/g; s/%u/${o%:*}/g; s/%g/${o#*:}/g; s|%N|$3|g"
STAT

cat >"$dir/readlink" <<'READLINK'
#!/bin/sh
# BSD readlink: readlink [-n] [--] FILE.
newline='\n'
while [ "$#" -gt 0 ]; do
  case $1 in
    -n) newline=; shift ;;
    --) shift; break ;;
    -*) echo "readlink: illegal option -- ${1#-}" >&2; echo "usage: readlink [-fn] [file ...]" >&2; exit 1 ;;
    *) break ;;
  esac
done
t=$(/usr/bin/readlink -- "$1" && echo .) || exit 1
t=${t%?}
t=${t%?}
printf "%s$newline" "$t"
READLINK

cat >"$dir/sw_vers" <<'SWVERS'
#!/bin/sh
printf 'ProductName:\t\tmacOS\nProductVersion:\t\t14.1\nBuildVersion:\t\t23B74\n'
SWVERS

chmod +x "$dir/stat" "$dir/readlink" "$dir/sw_vers"
# shellcheck disable=SC2016  # the inner shell expands them
PATH="$dir:$PATH" unshare -m --propagation private sh -c 'mount --bind /usr/bin/bash "$(/usr/bin/readlink -f /bin/sh)" && "$@"' \
  sh "$@"
