#!/usr/bin/env bash
# Synthesizes Velkaro's sound cues into sounds/ with sox.
#
# Every cue is built from plain oscillators and (seeded) noise, so the same
# command always gives the same sound. Output: Ogg Vorbis, mono, 44.1 kHz,
# 0.05-0.6 s long, normalized to about -3 dBFS peak (the cursor tick is kept
# quieter on purpose, since it plays on every arrow key), with short fades at
# both ends so nothing clicks.
#
# Needs: sox with Ogg Vorbis support (Debian: sox libsox-fmt-base).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v sox >/dev/null || { echo "make-sounds: sox is not installed" >&2; exit 1; }

out=sounds
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
# -R: repeatable mode (fixed seeds for noise and dither, fixed stream ids).
# Intermediate files are 32-bit float so nothing clips before normalizing.
SOX=(sox -R -V1)
RAW=(-r "$rate" -c 1 -e floating-point -b 32)

# note NAME FREQ LENGTH [SHAPE] [OVERTONE_LEVEL]
# A single decaying note: a fundamental plus a softer octave overtone, a 3 ms
# attack and a logarithmic decay to silence over the whole length.
note() {
    local name=$1 freq=$2 len=$3 shape=${4:-sine} over=${5:-0.25}
    local f2
    f2=$(awk -v f="$freq" 'BEGIN { printf "%.2f", f * 2 }')
    "${SOX[@]}" -n "${RAW[@]}" "$work/$name.a.wav" synth "$len" "$shape" "$freq"
    "${SOX[@]}" -n "${RAW[@]}" "$work/$name.b.wav" synth "$len" sine "$f2" vol "$over"
    "${SOX[@]}" -m -v 1 "$work/$name.a.wav" -v 1 "$work/$name.b.wav" "${RAW[@]}" \
        "$work/$name.wav" fade t 0.003 "$len" "$len"
    # Replace the linear release with an exponential-like one.
    "${SOX[@]}" "$work/$name.wav" "${RAW[@]}" "$work/$name.d.wav" \
        fade l 0 "$len" "$(awk -v l="$len" 'BEGIN { printf "%.4f", l - 0.004 }')"
    mv "$work/$name.d.wav" "$work/$name.wav"
    rm -f "$work/$name.a.wav" "$work/$name.b.wav"
}

# delayed NAME SECONDS: prefixes a note with silence so notes can overlap
# when mixed (each note keeps ringing while the next starts).
delayed() {
    "${SOX[@]}" "$work/$1.wav" "${RAW[@]}" "$work/$1.p.wav" pad "$2" 0
    mv "$work/$1.p.wav" "$work/$1.wav"
}

# mixdown OUTPUT PART...: sums the parts (equal weight).
mixdown() {
    local dst=$1; shift
    local args=()
    for p in "$@"; do args+=(-v 1 "$work/$p.wav"); done
    if [ $# -eq 1 ]; then
        cp "$work/$1.wav" "$work/$dst.wav"
    else
        "${SOX[@]}" -m "${args[@]}" "${RAW[@]}" "$work/$dst.wav"
    fi
}

# finish NAME PEAK_DB: trims to the final length, normalizes the peak,
# adds 2 ms / 4 ms edge fades and encodes to Ogg Vorbis.
finish() {
    local name=$1 peak=$2 len
    len=$(soxi -D "$work/$name.wav")
    "${SOX[@]}" "$work/$name.wav" -r "$rate" -c 1 -C 3 "$out/$name.ogg" \
        fade t 0.002 "$len" 0.004 gain -n "$peak"
}

# --- tap: the cursor moved one square. Very short, quiet, gentle tick. ---
note tap_tone 1850 0.055 sine 0.15
"${SOX[@]}" "$work/tap_tone.wav" "${RAW[@]}" "$work/tap.wav" lowpass 4000
finish tap -9

# --- clock: each of the player's last ten seconds. A dry, low wooden tock,
# unlike the cursor's bright tap: a noise knock over a short 700 Hz note. ---
"${SOX[@]}" -n "${RAW[@]}" "$work/clk_knock.wav" synth 0.015 brownnoise vol 0.6 \
    bandpass 900 400h fade t 0.001 0.015 0.012 pad 0 0.055
note clk_tone 700 0.07 triangle 0.1
mixdown clock clk_knock clk_tone
finish clock -6

# --- select: a piece picked up or put down. Short soft click-tone. ---
"${SOX[@]}" -n "${RAW[@]}" "$work/sel_click.wav" synth 0.012 pinknoise vol 0.35 \
    fade t 0.001 0.012 0.010 pad 0 0.078
note sel_tone 987.77 0.09 sine 0.2
mixdown select sel_click sel_tone
finish select -3

# --- typing: the friend is typing. Brief soft double tick. ---
note typ1 2400 0.028 sine 0.1
note typ2 2150 0.028 sine 0.1
delayed typ2 0.065
mixdown typ_mix typ1 typ2
"${SOX[@]}" "$work/typ_mix.wav" "${RAW[@]}" "$work/typing.wav" lowpass 5000
finish typing -6

# --- capture: the player captured. Percussive, bright knock. ---
"${SOX[@]}" -n "${RAW[@]}" "$work/cap_body.wav" synth 0.13 sine 1500-650 \
    fade l 0.001 0.13 0.125
"${SOX[@]}" -n "${RAW[@]}" "$work/cap_ring.wav" synth 0.13 sine 3150 vol 0.3 \
    fade l 0.001 0.13 0.127
"${SOX[@]}" -n "${RAW[@]}" "$work/cap_hit.wav" synth 0.025 whitenoise vol 0.8 \
    highpass 2500 fade t 0.001 0.025 0.023 pad 0 0.105
mixdown capture cap_body cap_ring cap_hit
finish capture -4.5

# --- capture2: the opponent captured. Lower, duller, longer knock. ---
"${SOX[@]}" -n "${RAW[@]}" "$work/cap2_body.wav" synth 0.18 sine 420-170 \
    fade l 0.002 0.18 0.175
"${SOX[@]}" -n "${RAW[@]}" "$work/cap2_hit.wav" synth 0.035 brownnoise vol 0.9 \
    lowpass 900 fade t 0.002 0.035 0.032 pad 0 0.145
mixdown cap2_mix cap2_body cap2_hit
"${SOX[@]}" "$work/cap2_mix.wav" "${RAW[@]}" "$work/capture2.wav" lowpass 1400
finish capture2 -3

# --- cancel: a move cancelled. Soft falling two-note figure (E5 -> C5). ---
note can1 659.26 0.12 sine 0.15
note can2 523.25 0.16 sine 0.15
delayed can2 0.09
mixdown cancel can1 can2
finish cancel -3.5

# --- chat: a chat line arrived. Light two-tone chime (E6 + B6). ---
note chat1 1318.51 0.16 sine 0.35
note chat2 1975.53 0.22 sine 0.35
delayed chat2 0.08
mixdown chat chat1 chat2
finish chat -3

# --- promotion: a pawn promoted. Rising bright arpeggio (C6 E6 G6 C7). ---
note pro1 1046.50 0.14 triangle 0.3
note pro2 1318.51 0.14 triangle 0.3
note pro3 1567.98 0.14 triangle 0.3
note pro4 2093.00 0.22 triangle 0.3
delayed pro2 0.06
delayed pro3 0.12
delayed pro4 0.18
mixdown promotion pro1 pro2 pro3 pro4
finish promotion -3

# --- win: the player won. Bright ascending major figure (C5 E5 G5 C6). ---
note win1 523.25 0.16 triangle 0.3
note win2 659.26 0.16 triangle 0.3
note win3 783.99 0.16 triangle 0.3
note win4 1046.50 0.26 triangle 0.35
delayed win2 0.09
delayed win3 0.18
delayed win4 0.27
mixdown win win1 win2 win3 win4
finish win -3

# --- lose: the player lost. Slow descending minor figure (A4 F4 D4). ---
note lose1 440.00 0.22 sine 0.2
note lose2 349.23 0.22 sine 0.2
note lose3 293.66 0.30 sine 0.2
delayed lose2 0.15
delayed lose3 0.30
mixdown lose_mix lose1 lose2 lose3
"${SOX[@]}" "$work/lose_mix.wav" "${RAW[@]}" "$work/lose.wav" lowpass 2500
finish lose -3

for f in cancel capture capture2 chat clock lose promotion select tap typing win; do
    printf '%-10s %6.3f s\n' "$f" "$(soxi -D "$out/$f.ogg")"
done
