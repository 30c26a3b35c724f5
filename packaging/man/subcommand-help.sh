#!/usr/bin/env bash
# Prints a help2man include section with the --help of every subcommand of PROGRAM (subcommands of subcommands
# too), as the program prints it, so the manual page lists each one's arguments, options and exit statuses.
# Usage: subcommand-help.sh PROGRAM OUTPUT
set -euo pipefail
program=$1
exec >"$2"
name=$(basename "$program")

# The first word of each line under "Subcommands:" in a help text, up to the next blank line.
subcommands() {
  awk '/^Subcommands:/ { inside = 1; next } inside && /^[[:space:]]*$/ { inside = 0 } inside { print $1 }'
}

# roff would take a leading "." or "'" for a request and a backslash for an escape; "-" is a minus sign in options.
roff() {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
}

section() {
  local help
  help=$("$program" "$@" --help)
  echo ".SS \"$(roff <<<"$name $*")\""
  echo ".nf"
  roff <<<"$help"
  echo ".fi"
  local sub
  for sub in $(subcommands <<<"$help"); do
    section "$@" "$sub"
  done
}

echo "[SUBCOMMANDS]"
for sub in $("$program" --help | subcommands); do
  section "$sub"
done
