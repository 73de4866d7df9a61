#!/bin/sh
# A stand-in for the Visual Basic command-line compiler, for tests.
#
# It records how it was run in vbc.record beside it ("cwd <folder>", then
# "arg <argument>" for each argument) and then follows the script vbc.script
# beside it, one command a line:
#   out <text>     prints the text on standard output
#   err <text>     prints the text on standard error
#   exit <n>       the exit status it ends with (0 by default)
#   nooutput       writes no output file
# Unless told "nooutput" (or ending with a status other than 0) it writes a
# small file where its /out: argument says, as a compiler would.
home=$(dirname "$0")
out=""
{
  printf 'cwd %s\n' "$(pwd)"
  for a in "$@"; do printf 'arg %s\n' "$a"; done
} > "$home/vbc.record"
for a in "$@"; do
  case "$a" in
    /out:*) out=${a#/out:} ;;
  esac
done
status=0
write=1
if [ -f "$home/vbc.script" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      "out "*) printf '%s\n' "${line#out }" ;;
      "err "*) printf '%s\n' "${line#err }" >&2 ;;
      "exit "*) status=${line#exit } ;;
      "nooutput") write=0 ;;
    esac
  done < "$home/vbc.script"
fi
if [ "$status" = 0 ] && [ "$write" = 1 ] && [ -n "$out" ]; then
  printf 'MZ stand-in assembly\n' > "$out"
fi
exit "$status"
