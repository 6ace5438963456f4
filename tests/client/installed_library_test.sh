#!/usr/bin/env bash
# The client library as a report program gets it: installs the "client" component of
# a build tree into a private prefix, checks what the library needs and exports,
# builds the example report program with pkg-config and with CMake's find_package,
# and runs each with the stand-in viewer beside it (found in the program's own
# directory), comparing what the viewer received byte for byte.
# Usage: installed_library_test.sh BUILD_DIR EXAMPLE_DIR FAKE_VIEWER WORK_DIR
set -euo pipefail
build=$1 example=$2 fake=$3 work=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component client >/dev/null

[ -f "$prefix/include/pelorin/View.h" ] || fail "header not installed"
lib=$(find "$prefix" -name libpelorin-view.so -print -quit)
pc=$(find "$prefix" -name pelorin-view.pc -print -quit)
[ -n "$lib" ] && [ -n "$pc" ] || fail "library or pkg-config module not installed"
libdir=$(dirname "$lib")

# Nothing of Qt, CUPS or the window system comes into a report program with it.
for needed in $(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  case $needed in
    libc.so.* | libstdc++.so.* | libgcc_s.so.* | libm.so.*) ;;
    *) fail "the library needs $needed" ;;
  esac
done
exports=$(nm -D --defined-only "$lib" | awk '{print $3}')
[ "$exports" = lprint_view_open ] || fail "the library exports more than lprint_view_open: $exports"

# The header serves C++ as well as C.
printf '#include <pelorin/View.h>\nint main() { FILE *f = lprint_view_open("LPT1", "t"); return f ? 0 : 1; }\n' \
  >"$work/header_check.cpp"
c++ -Wall -Werror -fsyntax-only -I"$prefix/include" "$work/header_check.cpp"

mkdir -p "$work/pkg-config"
# shellcheck disable=SC2046 # the flags are words
cc -Wall -Wextra -Werror -o "$work/pkg-config/report" "$example/report.c" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs pelorin-view) -Wl,-rpath,"$libdir"

cmake -S "$example" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Werror" >/dev/null
cmake --build "$work/cmake" >/dev/null

expected=$work/expected
{
  printf 'SigBlk:\t0000000000000000\n'
  printf 'Pelorin.Exe\0+LASER\0--\0Monthly\0sales\0\0'
  printf '\033(s3BMonthly sales\033(s0B\n\n'
  printf '%-10s %10ld\n' North 125400 South 98250 East 143000 West 87600
  printf '\f\033(s3BTotal\033(s0B      %10ld\n' 454250
} >"$expected"

for dir in "$work/pkg-config" "$work/cmake"; do
  # Without a viewer the report cannot be shown: the program learns it from fclose
  # (EPIPE) and ends normally, not by SIGPIPE.
  status=0
  PATH=/nonexistent "$dir/report" +LASER 2>"$dir/stderr" || status=$?
  [ "$status" = 1 ] || fail "$dir: without a viewer the example ended with status $status"
  grep -q 'Broken pipe' "$dir/stderr" || fail "$dir: no EPIPE without a viewer: $(cat "$dir/stderr")"

  cp "$fake" "$dir/pelorin"
  PATH=/nonexistent PELORIN_FAKE_RECORD="$dir/record" "$dir/report" +LASER
  for _ in $(seq 300); do
    [ -f "$dir/record" ] && break
    sleep 0.1
  done
  [ -f "$dir/record" ] || fail "$dir: the viewer did not record the report"
  cmp "$dir/record" "$expected" || fail "$dir: the viewer received other bytes (see $dir/record)"
done
echo "installed library: pkg-config and CMake builds passed"
