#!/usr/bin/env bash
# The checks of make lint on fixtures of their own: each passes the well-kept file and
# refuses its fault, naming the file and, for names, every name against the rule and no
# field of the design's records; for clang-tidy's other checks, a use after a move; for
# comments, each function named that the code lacks; for Markdown, each link that leads
# nowhere and none that stands in code.
#   lint_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1"
build_dir="$2"
fixtures="$source_dir/tests/lint/fixtures"
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs a check; sets status and output.
run() {
    output="$("$@" 2>&1)"
    status=$?
}

run "$source_dir/.ci/check-format" "$fixtures/well_kept.cpp" "$fixtures/misnamed.cpp"
[ "$status" -eq 0 ] || fail "check-format refused laid-out files ($status): $output"

run "$source_dir/.ci/check-format" "$fixtures/well_kept.cpp" "$fixtures/misformatted.cpp"
[ "$status" -eq 1 ] || fail "check-format passed a file that differs ($status): $output"
grep -q "differs from .clang-format: $fixtures/misformatted.cpp" <<<"$output" ||
    fail "check-format did not name misformatted.cpp: $output"
grep -q "well_kept.cpp" <<<"$output" && fail "check-format named well_kept.cpp: $output"

run "$source_dir/.ci/check-names" "$build_dir" "$fixtures/well_kept.cpp"
[ "$status" -eq 0 ] || fail "check-names refused well-kept names ($status): $output"

run "$source_dir/.ci/check-names" "$build_dir" "$fixtures/misnamed.cpp"
[ "$status" -ne 0 ] || fail "check-names passed misnamed.cpp: $output"
for kind_and_name in "constexpr variable 'maxRows'" "enum constant 'Light'" \
    "struct 'panel_record'" "member 'ItemCount_'" "method 'next_row'" \
    "private member 'Row'" "function 'countRows'" "parameter 'Panel'" "variable 'LastRow'"; do
    grep -q "misnamed.cpp:[0-9]*:[0-9]*: error: invalid case style for $kind_and_name" \
        <<<"$output" || fail "check-names did not name the $kind_and_name: $output"
done
grep -q "'FrameColor'" <<<"$output" && fail "check-names refused the design's FrameColor"

run "$source_dir/.ci/check-tidy" "$build_dir" "$fixtures/well_kept.cpp"
[ "$status" -eq 0 ] || fail "check-tidy refused well_kept.cpp ($status): $output"

run "$source_dir/.ci/check-tidy" "$build_dir" "$fixtures/moved_from.cpp"
[ "$status" -ne 0 ] || fail "check-tidy passed a use after a move: $output"
grep -q "moved_from.cpp:13:[0-9]*: error: 'title' used after it was moved \[bugprone-use-after-move" \
    <<<"$output" || fail "check-tidy did not name the use after the move: $output"

# The naming check alone passes what only the other checks refuse.
run "$source_dir/.ci/check-names" "$build_dir" "$fixtures/moved_from.cpp"
[ "$status" -eq 0 ] || fail "check-names refused moved_from.cpp for more than names: $output"

# A whole build: a unit that passed is not checked again until it changes. The unit and a
# copy of .clang-tidy (which clang-tidy looks for beside it) in a folder of their own.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$source_dir/.clang-tidy" "$scratch/"
cp "$fixtures/well_kept.cpp" "$scratch/unit.cpp"
mkdir "$scratch/build"
cat >"$scratch/build/compile_commands.json" <<UNITS
[{"directory": "$scratch", "file": "$scratch/unit.cpp",
  "command": "c++ -std=c++20 -o unit.o -c $scratch/unit.cpp"}]
UNITS
for round in "checked|0|1 of 1 units checked" "unchanged|0|0 of 1 units checked"; do
    IFS='|' read -r what want said <<<"$round"
    run "$source_dir/.ci/check-tidy" "$scratch/build"
    [ "$status" -eq "$want" ] && grep -q "$said" <<<"$output" ||
        fail "check-tidy on a build, $what: wanted $want and '$said' ($status): $output"
done
cp "$fixtures/moved_from.cpp" "$scratch/unit.cpp"
run "$source_dir/.ci/check-tidy" "$scratch/build"
[ "$status" -eq 1 ] && grep -q "1 of 1 units checked" <<<"$output" &&
    grep -q "unit.cpp:13:[0-9]*: error: .*\[bugprone-use-after-move" <<<"$output" ||
    fail "check-tidy passed a unit that changed since it passed ($status): $output"

run "$source_dir/.ci/check-comment-names" "$fixtures/well_kept.cpp"
[ "$status" -eq 0 ] || fail "check-comment-names refused well_kept.cpp ($status): $output"

run "$source_dir/.ci/check-comment-names" "$fixtures/stale_comment.cpp"
[ "$status" -eq 1 ] || fail "check-comment-names passed stale comments ($status): $output"
for stale in "8: the comment names Refresh()" "15: the comment names Redraw()"; do
    grep -q "stale_comment.cpp:$stale" <<<"$output" ||
        fail "check-comment-names did not name $stale: $output"
done
for live in "Paint()" "Erase()" "Gone()"; do
    grep -q "names $live" <<<"$output" && fail "check-comment-names refused $live: $output"
done

links="$fixtures/links"
run "$source_dir/.ci/check-links" "$links/well_linked.md" "$links/target.md"
[ "$status" -eq 0 ] || fail "check-links refused links that lead somewhere ($status): $output"

run "$source_dir/.ci/check-links" "$links/broken_links.md"
[ "$status" -eq 1 ] || fail "check-links passed links that lead nowhere ($status): $output"
for broken in "3: the link gone.md leads nowhere: no such file" \
    "3: the link #no-such-heading leads nowhere: no heading for #no-such-heading in" \
    "4: the link target.md#nowhere leads nowhere: no heading for #nowhere in" \
    "5: the link ../../../../../../../../etc/hostname leads nowhere: leads out of the repository" \
    "9: the link gone-too.md leads nowhere: no such file"; do
    grep -qF "broken_links.md:$broken" <<<"$output" ||
        fail "check-links did not name broken_links.md:$broken: $output"
done
grep -q "in-code-span.md" <<<"$output" && fail "check-links took code for a link: $output"

[ "$failures" -eq 0 ] && echo "the format, naming, clang-tidy, comment and link checks refuse their faults and pass the rest"
exit $((failures > 0))
