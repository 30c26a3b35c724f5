#!/usr/bin/env bash
# Builds the browser editor into build/web/site: the WebAssembly module (src/web, emscripten), the page's TypeScript
# bundled with esbuild, the fonts subset to what the page draws, and a gzip and a brotli copy of every file for a
# server that sends them compressed. Expects the packages of scripts/setup-deps.sh --web and runs npm ci when the
# lockfile changed.
#   scripts/build-web.sh [--tests]   --tests: the tree is configured with the libraries' tests in any case
#                                    (./test.sh, which builds and runs them after)
set -euo pipefail
case "${1:-}" in
  "") tests="" ;;
  --tests) tests=ON ;;
  *) echo "usage: scripts/build-web.sh [--tests]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
root=$(pwd)
tree=build/web
module=$tree/src/web
site=build/web/site

if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  # No install scripts: nothing is downloaded beyond the registry's packages (no browser).
  npm ci --ignore-scripts --no-audit --no-fund >/dev/null
fi

# The module is a target of the WebAssembly tree that ./test.sh builds and tests (build/web) after this script has
# configured it (--tests), so the libraries are compiled once for both. A fresh tree gets ccache when there is one, and the
# libraries' tests when GoogleTest's sources are there (./run.sh --web installs neither).
flags=(-DCMAKE_BUILD_TYPE=Release -DZARVO_UNITY_BUILD=ON)
if [ -n "$tests" ]; then flags+=(-DZARVO_BUILD_TESTS=ON); fi
if [ ! -f "$tree/CMakeCache.txt" ]; then
  if command -v ccache >/dev/null; then flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  if [ -z "$tests" ]; then
    if [ -f /usr/src/googletest/CMakeLists.txt ]; then flags+=(-DZARVO_BUILD_TESTS=ON); else flags+=(-DZARVO_BUILD_TESTS=OFF); fi
  fi
fi
emcmake cmake -S . -B "$tree" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$tree" -j "$(nproc)" --target zarvo-web zarvo-contract-ts

# The page's contract types from the module's declarations (src/web/contract): tsc then checks the page against
# them, and the bundle carries the contract's version, which the page compares with the module's at start.
mkdir -p "$tree/generated"
node "$tree/src/web/contract/zarvo-contract-ts.js" "$tree/generated/contract.ts"
node_modules/.bin/tsc -p src/web/page --noEmit
rm -rf "$site"
mkdir -p "$site/fonts" "$site/templates"
cp data/templates/*.txt "$site/templates/"
node_modules/.bin/esbuild src/web/page/main.ts --bundle --format=esm --target=chrome89,firefox90,safari15 \
  --minify --external:./zarvo-web.js --outfile="$site/zarvo.js" --log-level=warning
cp src/web/page/index.html src/web/page/zarvo.css "$site/"
cp "$module/zarvo-web.js" "$module/zarvo-web.wasm" "$site/"

# The view draws code page 437 glyphs; the dialogs and the progress display draw Latin-1 text.
latin1=U+0020-007E,U+00A0-00FF
cp437=$latin1,U+0192,U+0391-03C9,U+2022,U+203C,U+207F,U+2190-21A8,U+2219-221E,U+2229,U+2248,U+2261-2265,U+2302
cp437=$cp437,U+2310,U+2320-2321,U+2500-25FF,U+263A-266B
subset() {
  # Its warnings are of tables a web font does without.
  pyftsubset "$1" --unicodes="$2" --flavor=woff2 --output-file="$site/fonts/$3.woff2" --layout-features='' \
    --no-hinting --desubroutinize 2> >(grep -v '^WARNING' >&2)
}
subset /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf "$cp437" DejaVuSansMono-Bold
subset /usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf "$latin1" Carlito-Regular
subset /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf "$latin1" LiberationSans-Regular

# Compressed copies beside each file (woff2 is compressed already).
node -e '
const fs = require("fs"), path = require("path"), zlib = require("zlib");
const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
  e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
for (const file of walk(process.argv[1])) {
  if (file.endsWith(".woff2")) continue;
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(data, { level: 9 }));
  fs.writeFileSync(file + ".br", zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } }));
}' "$root/$site"
echo "The page is in $site"
