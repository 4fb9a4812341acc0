#!/bin/bash
# Renders the pictures of docs/ from their Graphviz sources:
# docs/NAME.dot -> docs/NAME.svg and docs/NAME.png. Run it after editing a
# .dot file and commit the pictures with it. The build does not need it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v dot >/dev/null 2>&1; then
    echo "render_docs.sh: Graphviz's dot is missing; install it with: apt-get install graphviz" >&2
    exit 1
fi
shopt -s nullglob
sources=("$root"/docs/*.dot)
if [ ${#sources[@]} -eq 0 ]; then
    echo "render_docs.sh: no .dot file in docs/" >&2
    exit 1
fi
for source in "${sources[@]}"; do
    base="${source%.dot}"
    dot -Tsvg "$source" -o "$base.svg"
    dot -Tpng -Gdpi=96 "$source" -o "$base.png"
    echo "rendered ${base#"$root"/}.svg and .png"
done
