#!/usr/bin/env python3
"""docs_test.py SOURCE-DIR ZRT-CLI

The documentation a reader follows: every relative link and picture of README.md and docs/
names a file that is there (and a heading of it, where the link names one), and docs/cli.md
describes each command and switch that "zrt-cli --help" names: the command's usage line holds
every switch of its line in --help, and each switch is described in backquotes."""

import pathlib
import re
import subprocess
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
HTML_SOURCE = re.compile(r"<(?:img|a)\s[^>]*(?:src|href)=\"([^\"]+)\"")


def prose_lines(text):
    """The lines of a Markdown text outside code: fenced blocks and indented blocks (four blanks
    after a blank line) are left out, and so is code within backquotes."""
    fenced = False
    code = False
    previous_blank = True
    for number, line in enumerate(text.splitlines(), 1):
        blank = line.strip() == ""
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            code = line.startswith("    ") and (previous_blank or code) or (code and blank)
            if not code:
                yield number, re.sub(r"`[^`]*`", "", line)
        previous_blank = blank


def slug(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation left out, blanks
    as hyphens."""
    text = re.sub(r"`", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for _, line in prose_lines(path.read_text(encoding="utf-8")):
        match = re.match(r"#{1,6}\s+(.*)", line)
        if match:
            found.add(slug(match.group(1)))
    return found


def check_links(root):
    failures = []
    pages = [root / "README.md"] + sorted((root / "docs").rglob("*.md"))
    for page in pages:
        for number, line in prose_lines(page.read_text(encoding="utf-8")):
            for target in LINK.findall(line) + HTML_SOURCE.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue
                where = f"{page.relative_to(root)}:{number}: {target}"
                path_part, _, anchor = target.partition("#")
                named = (page.parent / path_part).resolve() if path_part else page
                if not named.exists():
                    failures.append(f"{where}: no such file")
                    continue
                if root.resolve() not in named.resolve().parents and named.resolve() != root.resolve():
                    failures.append(f"{where}: outside the source tree")
                if anchor and named.suffix == ".md" and anchor not in anchors(named):
                    failures.append(f"{where}: no heading #{anchor}")
    return failures, len(pages)


def usage_lines(cli):
    """Each command of zrt-cli --help with the switches of its usage line."""
    text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    commands = {}
    for line in text.splitlines():
        match = re.match(r"(?:usage:)?\s+zrt-cli ([a-z]+) (.*)", line) or \
            re.match(r"usage: zrt-cli ([a-z]+) (.*)", line)
        if match:
            commands[match.group(1)] = set(re.findall(r"--[a-z][a-z-]*|(?<![\w-])-[a-z]\b",
                                                      match.group(2)))
    return text, commands


def check_reference(root, cli):
    failures = []
    reference = (root / "docs" / "cli.md").read_text(encoding="utf-8")
    help_text, commands = usage_lines(cli)
    if not commands:
        failures.append("zrt-cli --help names no command")
    # The reference's usage lines, each joined with the lines indented under it.
    usages = {}
    lines = reference.splitlines()
    for index, line in enumerate(lines):
        match = re.match(r"    zrt-cli ([a-z]+) ", line)
        if not match:
            continue
        joined = line
        for following in lines[index + 1:]:
            if not re.match(r"     +\S", following) or re.match(r"    zrt-cli ", following):
                break
            joined += " " + following.strip()
        usages.setdefault(match.group(1), joined)
    described = set(re.findall(r"`(--?[a-z][a-z-]*)", reference))
    for command, switches in sorted(commands.items()):
        if command not in usages:
            failures.append(f"docs/cli.md has no usage line of zrt-cli {command}")
            continue
        own = usages[command]
        for switch in sorted(switches):
            if not re.search(re.escape(switch) + r"(?![\w-])", own):
                failures.append(f"docs/cli.md's usage of {command} lacks {switch}")
            if switch not in described:
                failures.append(f"docs/cli.md does not describe {switch} (of {command})")
    for option in re.findall(r"zrt-cli (--[a-z]+)", help_text):
        if option not in described:
            failures.append(f"docs/cli.md does not describe {option}")
    return failures, len(commands)


def main():
    root = pathlib.Path(sys.argv[1])
    cli = sys.argv[2]
    link_failures, pages = check_links(root)
    reference_failures, commands = check_reference(root, cli)
    failures = link_failures + reference_failures
    for failure in failures:
        print(f"docs_test: {failure}", file=sys.stderr)
    if failures:
        print(f"docs_test: {len(failures)} failures", file=sys.stderr)
        return 1
    print(f"docs_test: the links of {pages} pages resolve; {commands} commands described")
    return 0


if __name__ == "__main__":
    sys.exit(main())
