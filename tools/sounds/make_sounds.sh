#!/usr/bin/env bash
# Regenerates every music track, sound effect and voice clip in resources/Sounds/ from nothing but
# the synthesiser in synth.py (python3, standard library only) and sox. Running it again rebuilds the
# same files.
#
#   tools/sounds/make_sounds.sh            # everything
#   SOUNDS_ONLY="game game1" tools/sounds/make_sounds.sh   # just the named clips
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if ! command -v sox >/dev/null 2>&1; then
    echo "make_sounds: sox is missing (apt-get install -y sox libsox-fmt-all)" >&2
    exit 1
fi
if ! sox -h 2>/dev/null | grep -q 'AUDIO FILE FORMATS:.* vorbis'; then
    echo "make_sounds: this sox cannot write Ogg Vorbis (apt-get install -y libsox-fmt-all)" >&2
    exit 1
fi

# A fixed locale keeps sox's and Python's number formatting the same everywhere.
export LC_ALL=C
exec python3 "$here/synth.py" "$root/resources/Sounds"
