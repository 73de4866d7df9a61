#!/bin/sh
# A stand-in for the Veilmark obfuscator's console program, for tests.
#
# It records how it was run in Veilmark.record beside it ("cwd <folder>",
# then "arg <argument>" for each argument) and then follows the script
# Veilmark.script beside it, one command a line:
#   out <text>     prints the text on standard output ("out" alone: an empty line)
#   err <text>     prints the text on standard error
#   invalid        prints the obfuscator's invalid-image error line
#   exit <n>       the exit status it ends with (0 by default)
# Without a script it prints nothing and exits 0.
home=$(dirname "$0")
{
  printf 'cwd %s\n' "$(pwd)"
  for a in "$@"; do printf 'arg %s\n' "$a"; done
} > "$home/Veilmark.record"
status=0
if [ -f "$home/Veilmark.script" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      "out") echo ;;
      "out "*) printf '%s\n' "${line#out }" ;;
      "err "*) printf '%s\n' "${line#err }" >&2 ;;
      "invalid") echo "Error: The image format is invalid" ;;
      "exit "*) status=${line#exit } ;;
    esac
  done < "$home/Veilmark.script"
fi
exit "$status"
