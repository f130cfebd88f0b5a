#!/usr/bin/env bash
# Two builds of the game measured side by side in one sitting, the old one
# and the new one taking turns (old, new, then new, old) so that the other
# work on the machine weighs on both alike, and a before/after table with the
# load average printed at the end:
#
#   bench/side_by_side.sh [--quick] OLD_BINARY NEW_BINARY
#
# Each figure: 1080x1920 with the default smoothing and the HUD (wall time
# median and p99, CPU a frame), the same with the world at 0.7 of the size,
# the instructions of a frame under callgrind (llvmpipe on one thread; the
# difference of two runs, so that start-up cancels), a run the autopilot
# plays at 1280x720 with the default smoothing and with 4x MSAA (bench run
# where the build has it; play --autopilot for every build, its mean frame
# from the difference of two runs), the first and second launch (bench
# start), and bench alloc's lines. Timed figures are the median of the
# rounds, their spread beside it; callgrind's counts do not move with load.
# --quick: fewer frames and rounds (minutes rather than most of an hour).
# Needs xvfb-run and valgrind; writes only in a scratch folder of its own.
set -euo pipefail

usage() {
  sed -n '/^#   bench/s/^#   //p' "$0" >&2
  exit 2
}

quick=false
binaries=()
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=true ;;
    -h | --help) usage ;;
    -*) echo "side_by_side: unknown option $1" >&2; usage ;;
    *) binaries+=("$1") ;;
  esac
  shift
done
[ ${#binaries[@]} -eq 2 ] || usage
for b in "${binaries[@]}"; do
  [ -x "$b" ] || { echo "side_by_side: $b is not an executable" >&2; exit 2; }
done
for tool in xvfb-run valgrind; do
  command -v "$tool" >/dev/null || { echo "side_by_side: needs $tool" >&2; exit 2; }
done
old=$(realpath "${binaries[0]}")
new=$(realpath "${binaries[1]}")

if $quick; then
  rounds=1 render_frames=120 run_frames=600 play_frames=300 launches=3 cg_short=35 cg_long=40
else
  rounds=3 render_frames=600 run_frames=1800 play_frames=900 launches=10 cg_short=40 cg_long=80
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/highway-hop-side-by-side-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The game's settings, caches, log and saves, and the driver's shader
# cache, stay in the scratch folder.
export XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state \
  XDG_DATA_HOME=$scratch/data
errors=$scratch/stderr.txt

# A virtual display as tall as the tallest window.
display() { xvfb-run -a -s "-screen 0 1920x1920x24" "$@" 2>>"$errors"; }
load() { cut -d' ' -f1 /proc/loadavg; }
fail() {
  echo "side_by_side: $1; its errors:" >&2
  tail -n 20 "$errors" >&2
  exit 1
}
# first NUMBER-PATTERN TEXT: the first number after PATTERN in TEXT.
first() { grep -o -m1 "$1 [0-9.]*" <<<"$2" | head -1 | grep -o '[0-9.]*$' || true; }

declare -A values loads
# keep FIGURE WHICH VALUE: one round's value of a figure for the old or new build.
keep() {
  values[$1|$2]="${values[$1|$2]:-} $3"
  loads[$1]="${loads[$1]:-} $(load)"
}

# Each round runs both builds, the first in the other order every second round.
order() { if [ $(($1 % 2)) -eq 0 ]; then echo old new; else echo new old; fi; }
binary_of() { if [ "$1" = old ]; then echo "$old"; else echo "$new"; fi; }
has_bench() { "$1" bench --help | grep -q "^  $2 "; }

render() { # WHICH FIGURE [ARGS...]: bench render at 1080x1920, the HUD over the fullest road.
  local which=$1 figure=$2 line
  shift 2
  line=$(display "$(binary_of "$which")" bench render --size 1080x1920 --frames "$render_frames" "$@" |
    grep '^bench render: 1080') || fail "bench render $* of $which"
  keep "$figure wall p50 (ms)" "$which" "$(first median "$line")"
  keep "$figure wall p99 (ms)" "$which" "$(first p99 "$line")"
  keep "$figure CPU a frame (ms)" "$which" "$(first median "${line#*CPU a frame}")"
}

real_run() { # WHICH SMOOTHING: bench run at 1280x720.
  local which=$1 aa=$2 line figure="1280x720 run, $2: bench run"
  if ! has_bench "$(binary_of "$which")" run; then keep "$figure wall p50 (ms)" "$which" -; return; fi
  line=$(display "$(binary_of "$which")" bench run --size 1280x720 --anti-aliasing "$aa" --frames "$run_frames" |
    grep '^bench run:') || fail "bench run --anti-aliasing $aa of $which"
  keep "$figure wall p50 (ms)" "$which" "$(first median "$line")"
  keep "$figure wall p99 (ms)" "$which" "$(first p99 "$line")"
  keep "$figure CPU a frame (ms)" "$which" "$(first median "${line#*CPU a frame}")"
}

# A data folder that has done the tutorial, made by each build itself.
for which in old new; do
  "$(binary_of "$which")" sim --seed 1 --frames 1 --data-dir "$scratch/tutorial-done-$which" \
    --set istutorial=1 >/dev/null 2>>"$errors" || fail "sim --set istutorial=1 of $which"
done
played() { # WHICH SMOOTHING FRAMES: "wall_s cpu_s" of play --autopilot for FRAMES frames.
  local data=$scratch/play-data
  rm -rf "$data"
  cp -r "$scratch/tutorial-done-$1" "$data"
  # The game's own time and CPU, inside the display (its server's left out).
  # shellcheck disable=SC2016 # expanded by the inner shell
  display bash -c 'errors=$1; shift; TIMEFORMAT="%3R %3U %3S"; { time "$@" >/dev/null 2>>"$errors"; } 2>&1' _ \
    "$errors" "$(binary_of "$1")" play --autopilot --frames "$3" --width 1280 --height 720 --anti-aliasing "$2" \
    --data-dir "$data" | awk 'NF == 3 { print $1, $2 + $3 }'
}
play_run() { # WHICH SMOOTHING: the mean frame of play --autopilot, frames N+1 to 2N.
  local short long figure="1280x720 run, $2: play --autopilot, mean"
  short=$(played "$1" "$2" "$play_frames") || fail "play --autopilot --anti-aliasing $2 of $1"
  long=$(played "$1" "$2" $((2 * play_frames))) || fail "play --autopilot --anti-aliasing $2 of $1"
  read -r ws cs <<<"$short"
  read -r wl cl <<<"$long"
  keep "$figure wall a frame (ms)" "$1" "$(awk -v a="$ws" -v b="$wl" -v n="$play_frames" 'BEGIN { printf "%.2f", (b - a) * 1000 / n }')"
  keep "$figure CPU a frame (ms)" "$1" "$(awk -v a="$cs" -v b="$cl" -v n="$play_frames" 'BEGIN { printf "%.2f", (b - a) * 1000 / n }')"
}

start() { # WHICH: bench start's first and second launch.
  local out
  out=$(display "$(binary_of "$1")" bench start --repeats "$launches") || fail "bench start of $1"
  for launch in first second; do
    local line
    line=$(grep "^bench start: $launch launch" <<<"$out")
    keep "$launch launch, median (ms)" "$1" "$(first median "$line")"
    keep "$launch launch, best (ms)" "$1" "$(first best "$line")"
  done
}

scale_07=true
for b in "$old" "$new"; do "$b" bench render --help | grep -q -- --world-scale || scale_07=false; done

echo "side_by_side: $($quick && echo quick || echo full), $rounds round(s); old $old, new $new" >&2
began_load=$(cut -d' ' -f1-3 /proc/loadavg)
# A first drawing and run of each, unmeasured: the driver's shader cache filled alike.
for which in old new; do
  display "$(binary_of "$which")" bench render --size 1080x1920 --frames 2 >/dev/null || fail "bench render of $which"
done
for ((round = 0; round < rounds; ++round)); do
  echo "side_by_side: round $((round + 1)) of $rounds, load $(load)" >&2
  for which in $(order "$round"); do render "$which" "1080x1920 default+HUD"; done
  if $scale_07; then
    for which in $(order "$round"); do render "$which" "1080x1920 at 0.7" --world-scale 0.7; done
  fi
  for aa in auto msaa4; do
    for which in $(order "$round"); do real_run "$which" "$aa"; done
    for which in $(order "$round"); do play_run "$which" "$aa"; done
  done
  for which in $(order "$round"); do start "$which"; done
done

for which in old new; do
  "$(binary_of "$which")" bench alloc 2>>"$errors" | grep '^bench alloc:' >"$scratch/alloc-$which" ||
    fail "bench alloc of $which"
done

# Callgrind last, both runs of a build at once: counts, not times.
echo "side_by_side: callgrind, frames $((cg_short + 1)) to $cg_long, load $(load)" >&2
# The driver's shader cache is off: a run that finds a variant another made
# counts 100-200 M fewer at start-up, which the difference would carry
# (without it, two runs of one build differ by under a million).
instructions() { # WHICH FRAMES: the instructions callgrind counted in a bench render of FRAMES frames.
  local out=$scratch/callgrind-$1-$2
  # The game's own count is the largest: a child it forks writes a file of its own.
  MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 display valgrind --tool=callgrind \
    --callgrind-out-file="$out.%p" --log-file="$out.%p.log" \
    "$(binary_of "$1")" bench render --size 1080x1920 --frames "$2" >/dev/null || fail "callgrind of $1"
  sed -n 's/^summary: //p' "$out".*[0-9] | sort -n | tail -1
}
for which in old new; do
  instructions "$which" "$cg_short" >"$scratch/cg-short" &
  short_job=$!
  long=$(instructions "$which" "$cg_long")
  wait "$short_job"
  keep "1080x1920 default+HUD callgrind (M instructions a frame)" "$which" \
    "$(awk -v a="$(cat "$scratch/cg-short")" -v b="$long" -v n=$((cg_long - cg_short)) 'BEGIN { printf "%.1f", (b - a) / n / 1e6 }')"
done

# median VALUES: the median of the rounds, and their spread when more than one.
median() {
  tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '
    { v[NR] = $1 }
    END { if (v[1] == "-") { print "-"; exit }
          m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          if (NR > 1) printf "%g (%g-%g)\n", m, v[1], v[NR]; else printf "%g\n", m }'
}
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { if (a + 0 > 0 && b != "-") printf "%.2f", b / a; else print "-" }'; }

echo
echo "Side by side, $(date -u '+%Y-%m-%d %H:%M UTC'), $($quick && echo quick || echo full) ($rounds round(s)), load $began_load at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "old: $old"
echo "new: $new"
echo
echo "| figure | old | new | new/old | load |"
echo "|---|---|---|---|---|"
figures=("1080x1920 default+HUD wall p50 (ms)" "1080x1920 default+HUD wall p99 (ms)" "1080x1920 default+HUD CPU a frame (ms)")
$scale_07 && figures+=("1080x1920 at 0.7 wall p50 (ms)" "1080x1920 at 0.7 wall p99 (ms)" "1080x1920 at 0.7 CPU a frame (ms)")
figures+=("1080x1920 default+HUD callgrind (M instructions a frame)")
for aa in auto msaa4; do
  figures+=("1280x720 run, $aa: bench run wall p50 (ms)" "1280x720 run, $aa: bench run wall p99 (ms)"
    "1280x720 run, $aa: bench run CPU a frame (ms)"
    "1280x720 run, $aa: play --autopilot, mean wall a frame (ms)" "1280x720 run, $aa: play --autopilot, mean CPU a frame (ms)")
done
figures+=("first launch, median (ms)" "first launch, best (ms)" "second launch, median (ms)" "second launch, best (ms)")
for f in "${figures[@]}"; do
  [ -n "${values[$f|old]:-}${values[$f|new]:-}" ] || continue
  o=$(median "${values[$f|old]:--}")
  n=$(median "${values[$f|new]:--}")
  l=$(tr ' ' '\n' <<<"${loads[$f]}" | grep -v '^$' | sort -g | sed -n '1p;$p' | paste -sd- -)
  echo "| $f | $o | $n | $(ratio "$o" "$n") | $l |"
done
echo
for which in old new; do
  echo "bench alloc, $which:"
  sed 's/^/    /' "$scratch/alloc-$which"
done
