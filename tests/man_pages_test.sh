#!/usr/bin/env bash
# man_pages_test.sh ZRT-CLI MAN-DIR
# zrt-cli(1) must describe every command that "zrt-cli --help" lists, each switch and each
# extension of OUT of its usage line in the command's own section, and its exit status; each
# command's -h must say the usage line that --help says; both pages must format cleanly.
set -uo pipefail

cli=$1 man_dir=$2
failures=0
fail() {
    echo "man_pages_test: $*" >&2
    failures=$((failures + 1))
}

page=$man_dir/zrt-cli.1
usages=$("$cli" --help | sed -n -e 's/^usage: zrt-cli \([a-z]\)/\1/p' \
    -e 's/^ \{1,\}zrt-cli \([a-z]\)/\1/p')
[ -n "$usages" ] || fail "zrt-cli --help lists no command"

# The text of one section: from the line that starts it up to the next heading of its level
# or above.
section() {
    awk -v start="$1" -v level="$2" '
        index($0, start) == 1 { inside = 1; print; next }
        inside && ($0 ~ /^\.SH/ || (level == "SS" && $0 ~ /^\.SS/)) { exit }
        inside { print }' "$page"
}
exit_status=$(section ".SH EXIT STATUS" SH)
synopsis=$(section ".SH SYNOPSIS" SH)

while read -r command arguments; do
    text=$(section ".SS $command " SS)
    if [ -z "$text" ]; then
        fail "zrt-cli.1 has no section .SS $command"
        continue
    fi
    # The command's own usage, its lines joined, is its line of "zrt-cli --help".
    own=$("$cli" "$command" -h </dev/null | awk '/^$/ { exit } { sub(/^usage: zrt-cli /, ""); $1 = $1
        printf "%s%s", (NR > 1 ? " " : ""), $0 }')
    [ "$own" = "$command $arguments" ] ||
        fail "zrt-cli $command -h says \"$own\", zrt-cli --help \"$command $arguments\""
    grep -qxF ".B zrt-cli $command" <<<"$synopsis" || fail "the synopsis lacks $command"
    # Each extension that OUT.{...} names is named in the command's section.
    for extension in $(grep -oE 'OUT\.\{[a-z0-9,]*\}' <<<"$arguments" | sed 's/^OUT\.{//; s/}$//; s/,/ /g'); do
        grep -qF "\fI$extension\fP" <<<"$text" ||
            fail "the section of $command does not name .$extension"
    done
    grep -qE "^\.BR? (.*[ \"])?$command([ ,\"]|\$)" <<<"$exit_status" ||
        fail "EXIT STATUS does not name $command"
    for switch in $(grep -oE -- '--[a-z][a-z-]*' <<<"$arguments" | sort -u); do
        grep -qF -- "${switch//-/\\-}" <<<"$text" ||
            fail "the section of $command does not describe $switch"
    done
done <<<"$usages"

for option in --help --version; do
    grep -qF -- "${option//-/\\-}" "$page" || fail "zrt-cli.1 does not describe $option"
done
for option in --lang --version; do
    grep -qF -- "${option//-/\\-}" "$man_dir/zrt.1" || fail "zrt.1 does not describe $option"
done

for name in zrt zrt-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_dir/$name.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name.1 does not format cleanly: $warnings"
    zcat "$man_dir/$name.1.gz" | cmp -s - "$man_dir/$name.1" ||
        fail "$name.1.gz is not $name.1 compressed"
done

if [ "$failures" -ne 0 ]; then
    echo "man_pages_test: $failures failures" >&2
    exit 1
fi
echo "man_pages_test: $(wc -l <<<"$usages") commands described"
