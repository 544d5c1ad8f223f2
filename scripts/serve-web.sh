#!/usr/bin/env bash
# Serves build/web/ on http://127.0.0.1:PORT (default 8080) to play in a browser; build it first with
# scripts/build-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 scripts/web/serve.py --dir build/web --port "${1:-8080}"
