#!/usr/bin/env bash
# Every printout of real schools, measured: converts the sample schools of the Debian package
# fet-data into projects in a temporary folder, runs print_check on each (it constructs the
# timetable first) and sums its lines by school and printout family. Run by hand:
#
#   tests/tools/print_check.sh [-b BUILD] [-o LINES] [-s SCHOOLS] [-- PRINT_CHECK_ARGS...]
#
#   -b BUILD    the build folder (build): BUILD/tests/print_check, BUILD/bin/pl.opp
#   -o LINES    keeps print_check's lines in this file (else only in the temporary folder)
#   -s SCHOOLS  the schools to run, by name, comma separated (all of them)
#   after --     handed to print_check: --pdf FOLDER, --details, --searches N, --pages ...
#               (--students 2 is handed first: the samples have no students)
#
# The converter is ../shared/tools/fet2plr.py beside the checkout unless FET2PLR names it.
# Needs fet-data (apt-get install -y fet-data); nothing of it is copied into the project.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
lines_out=
only=
while getopts "b:o:s:h" opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        o) lines_out=$OPTARG ;;
        s) only=,$OPTARG, ;;
        *) sed -n '2,15p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift

converter=${FET2PLR:-}
if [[ -z $converter ]]; then
    for c in "$root/../shared/tools/fet2plr.py" "$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)/../../shared/tools/fet2plr.py"; do
        [[ -f $c ]] && converter=$c && break
    done
fi
[[ -f ${converter:-} ]] || { echo "fet2plr.py not found; set FET2PLR" >&2; exit 2; }
driver=$build/tests/print_check
template=$build/bin/pl.opp
[[ -x $driver && -f $template ]] || { echo "build print_check and the program first ($build)" >&2; exit 2; }
dpkg -L fet-data >/dev/null 2>&1 || { echo "needs fet-data: apt-get install -y fet-data" >&2; exit 2; }

# name and the sample's path below the package's examples: the four the issue names, then
# others of other countries, sizes and label styles.
schools=(
    "spain FET-5-official/Spain/1-school/school.fet"
    "vmg FET-5-official/Hungary/Varosmajori_Gimnazium_Budapest/vmg-20180901b-2.fet"
    "oradea FET-5-official/Romania/Oradea/School-10-Oradea-2007-2008.fet"
    "german FET-5-official/Germany/secondary-school-1/using_subactivities_constraints/German_subact_constr.fet"
    "brazil FET-5-official/Brazil/1/Brazil.fet"
    "lom FET-5-official/Bulgaria/Lom_high_school_2007-2008.fet"
    "gyr FET-5-official/Germany/secondary-school-2/GYR.fet"
    "gymnasio FET-5-official/Greece/Gymnasio/Gymnasio.fet"
    "engcollege FET-5-official/India/New-Delhi/Eng_College.fet"
    "shc FET-5-official/Belize/Sacred-Heart-College/shc-2013/shc-2013.fet"
    "snv FET-5-official/Algeria/Faculte-SNV-BBA/SNV-BBA-2019-2020-S1-VF.fet"
    "spain2021 FET-5-official/Spain/4-secondary-and-vocational-school/SPAIN_20-21.fet"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
all=$work/lines.txt
: >"$all"
for entry in "${schools[@]}"; do
    name=${entry%% *}
    sample=$(dpkg -L fet-data | grep -F "/${entry#* }" | head -1)
    [[ -n $only && $only != *,$name,* ]] && continue
    if [[ -z $sample ]]; then echo "$name: not in fet-data" >&2; continue; fi
    if ! python3 "$converter" "$sample" "$work/$name.plr" --template "$template" >"$work/$name.convert" 2>&1; then
        echo "$name: not converted" >&2; cat "$work/$name.convert" >&2; continue
    fi
    echo "== $name" >&2
    "$driver" "$work/$name.plr" --name "$name" --students 2 "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2) | tee -a "$all"
done
[[ -n $lines_out ]] && cp "$all" "$lines_out"

# Sums by school and family; a list counts in "multi" when its sheets stand at more than one
# set of column edges.
echo
awk '
function val(f,   v) { v = $0; sub(".* " f "=", "", v); sub(" .*", "", v); return v }
BEGIN { nf = split("sheets blank keep cut shrunk trunc days wide overkind past over small lost nosubj nolabel offedge beside", fs, " ") }
/ sheets=/ {
    key = $1 " " $3
    if (!(key in n)) order[++keys] = key
    n[key]++
    for (i = 1; i <= nf; i++) { v = val(fs[i]); if (v != "-") s[key, fs[i]] += v }
    c = val("colsets"); if (c != "-" && c > 1) s[key, "multi"]++
}
END {
    printf "%-10s %-13s %4s", "school", "family", "runs"
    for (i = 1; i <= nf; i++) printf " %6s", fs[i]
    printf " %6s\n", "multi"
    for (k = 1; k <= keys; k++) {
        key = order[k]; split(key, p, " ")
        printf "%-10s %-13s %4d", p[1], p[2], n[key]
        for (i = 1; i <= nf; i++) printf " %6d", s[key, fs[i]]
        printf " %6d\n", s[key, "multi"]
    }
}' "$all"

# The printouts the issue checks by name.
echo
echo "The issue's check:"
grep -E '^(spain|oradea) 100 tab-units days,small,all\+|^(spain|vmg) 100 tab-units across,normal,all\+|^spain 85 list|^vmg 81 list' "$all" |
    grep -E 'across,normal,all\+subjects\+teachers\+rooms\+sgroups|days,small,all\+subjects\+teachers\+rooms\+sgroups| list ' || true
