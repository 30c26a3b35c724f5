#!/usr/bin/env bash
# ./run.sh --web: builds the browser editor (scripts/build-web.sh) and serves build/web/site on
# http://localhost:8480 ($ZARVO_WEB_PORT) with http-server (scripts/serve-site.mjs: compressed, no folder listings,
# the page's Content-Security-Policy as a header), until Ctrl-C. localhost is a secure context,
# which the browser's file and device APIs need. Without a display it also saves a screenshot of the page taken
# with headless Chromium (build/web/zarvo-web-screenshot.png) and keeps serving.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh --web
./scripts/build-web.sh
port=${ZARVO_WEB_PORT:-8480}
node scripts/serve-site.mjs build/web/site "$port" &
server=$!
trap 'kill -TERM "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < 100; i++)); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "The web server did not start on port $port (is another program using it? ZARVO_WEB_PORT picks another)." >&2
    exit 1
  fi
  sleep 0.1
done
url=http://localhost:$port/
echo "The Zarvo editor is served on $url (Chrome or Edge for the keyboard link); Ctrl-C stops it."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  screenshot=build/web/zarvo-web-screenshot.png
  if node scripts/web-screenshot.mjs "$url" "$screenshot"; then
    echo "No display found: a screenshot of the page taken with headless Chromium is in $screenshot"
  else
    echo "No display found, and the screenshot with headless Chromium failed." >&2
  fi
fi
wait "$server"
