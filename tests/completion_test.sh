#!/usr/bin/env bash
# completion_test.sh ZRT-CLI COMPLETION-FILE
# Completes command lines of ZRT-CLI with the bash completion as bash-completion loads it, in a
# folder of files of several kinds, and compares the words offered with those expected.
set -uo pipefail

cli=$(realpath "$1") completion=$(realpath "$2")
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$completion"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir plots
touch torus.zrt SADDLE.ZRT notes.txt view.png view.jpg view.JPEG view.bmp view.svg view.PDF \
    view.webp old.dxf part.stl part.OBJ part.ply page.html orbit.mp4 orbit.gif turn.avi

# The words offered for LINE, the cursor at its end, sorted and on one line.
offered() {
    local line="$cli $1"
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zrt_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

# The encoders that "zrt-cli avi --help" lists, whatever this FFmpeg has.
avi_encoders=$("$cli" avi --help | awk '/offered here:$/ { on = 1; next } on { print $1 }' |
    sort | xargs)
[ -n "$avi_encoders" ] || { echo "completion_test: avi --help lists no encoder" >&2; exit 1; }

# The picture formats of png's usage line, those of Qt's image writer here.
png_formats=$("$cli" png --help | sed -n 's/.*\[--format \([a-z0-9|]*\)\].*/\1/p' | tr '|' '\n' |
    sort | xargs)
[ -n "$png_formats" ] || { echo "completion_test: png --help lists no format" >&2; exit 1; }
for format in bmp jpeg jpg pdf png svg; do
    grep -qw "$format" <<<"$png_formats" ||
        { echo "completion_test: png --help lacks the format $format" >&2; exit 1; }
done
# What png's OUT is offered: the folder and the pictures of every format it lists, in any case
# (view.webp only where Qt's WebP plug-in is installed).
pictures=$(for file in plots view.*; do
    extension=${file##*.}
    [[ $file == plots || " $png_formats " == *" ${extension,,} "* ]] && echo "$file"
done | sort | xargs)

# line | words offered
cases=(
    "|--help --lang --version avi check dxf eval html mesh picture png video"
    "m|mesh"
    "--|--help --lang --version"
    "--lang |en ja"
    "--lang e|en"
    "--lang en |avi check dxf eval html mesh picture png video"
    "--lang ja check |SADDLE.ZRT plots torus.zrt"
    "--lang=en check torus.zrt --|--fit --fit-equal --help"
    "--lang en png torus.zrt --t 0.5 |$pictures"
    "check |SADDLE.ZRT plots torus.zrt"
    "check torus.zrt --|--fit --fit-equal --help"
    "eval |"
    "eval u+t --|--help --set --t"
    "png |SADDLE.ZRT plots torus.zrt"
    "png torus.zrt |$pictures"
    "png --wire torus.zrt |$pictures"
    "png --size 320x240 torus.zrt |$pictures"
    "png torus.zrt view.png --|--axes --background --eye --format --grid-lines --help --light --samples --set --size --t --threads --wire"
    "png torus.zrt view.png --t |"
    "png torus.zrt --t 0.5 |$pictures"
    "picture torus.zrt |$pictures"
    "png torus.zrt view.png --format |$png_formats"
    "mesh torus.zrt - --format |3mf glb obj ply stl"
    "png torus.zrt view.png --size |"
    "dxf torus.zrt |old.dxf plots"
    "dxf torus.zrt old.dxf --|--help --set --t --threads"
    "html torus.zrt |page.html plots"
    "html torus.zrt page.html --|--axes --background --eye --help --light --set --size --t --threads --wire"
    "html torus.zrt page.html --background |#rrggbb black transparent white"
    "mesh torus.zrt |part.OBJ part.ply part.stl plots"
    "mesh torus.zrt part.stl --|--ascii --fit --format --help --no-weld --set --size-mm --t --thickness --threads --uv"
    "avi torus.zrt |plots turn.avi"
    "avi torus.zrt turn.avi --codec |$avi_encoders"
    "avi torus.zrt turn.avi --|--axes --background --codec --fps --frames --grid-lines --help --light --samples --set --size --t --threads --verbose"
    "video torus.zrt |orbit.gif orbit.mp4 plots turn.avi"
    "video torus.zrt orbit.mp4 --codec |libx264"
    "video torus.zrt orbit.webm --codec |libvpx-vp9"
    "video torus.zrt orbit.GIF --codec |gif"
    "video torus.zrt --codec |apng ffv1 gif libvpx-vp9 libx264"
    "video torus.zrt --frames 60 orbit.mkv --codec lib|libx264"
    "video torus.zrt orbit.mp4 --|--axes --background --codec --format --fps --frames --grid-lines --help --light --orbit --quality --samples --set --size --sweep --t --threads --turn --verbose"
    "video torus.zrt --sweep |orbit.gif orbit.mp4 plots turn.avi"
    "video --sweep=a torus.zrt |orbit.gif orbit.mp4 plots turn.avi"
    "render |"
)

failures=0
for case in "${cases[@]}"; do
    line=${case%%|*} expected=${case#*|}
    got=$(offered "$line")
    if [ "$got" != "$expected" ]; then
        echo "completion_test: \"zrt-cli $line\" offers \"$got\", not \"$expected\"" >&2
        failures=$((failures + 1))
    fi
done

# bash-completion loads the file by the name of the program, which it must then complete.
[ "$(complete -p zrt-cli)" = "complete -F _zrt_cli zrt-cli" ] || {
    echo "completion_test: zrt-cli is completed by $(complete -p zrt-cli)" >&2
    failures=$((failures + 1))
}

if [ "$failures" -ne 0 ]; then
    echo "completion_test: $failures of ${#cases[@]} lines complete wrongly" >&2
    exit 1
fi
echo "completion_test: ${#cases[@]} lines complete as expected"
