# Node.js for the project's scripts, sourced by setup.sh and test.sh from the
# repository root. The tests and playwright-core need Node 20 or newer; Debian 12
# ships 18. When the system's Node is older (or missing), ensure_node installs
# the `node` package of the npm registry, pinned, into .tools/node with the
# system's npm; this file puts that copy first on PATH whenever it exists.

BRINEL_NODE_MIN=20
BRINEL_NODE_PIN=22.23.3
BRINEL_NODE_BIN="$PWD/.tools/node/node_modules/.bin"

if [[ -x "$BRINEL_NODE_BIN/node" && ":$PATH:" != *":$BRINEL_NODE_BIN:"* ]]; then
  PATH="$BRINEL_NODE_BIN:$PATH"
  export PATH
fi

# Major version of the `node` on PATH (0 when there is none or it does not run).
node_major() {
  local v
  v=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null) || v=0
  [[ $v =~ ^[0-9]+$ ]] || v=0
  echo "$v"
}

# Makes `node` on PATH Node $BRINEL_NODE_MIN or newer, or stops saying what to do.
ensure_node() {
  local have
  have=$(node_major)
  ((have >= BRINEL_NODE_MIN)) && return 0
  if ! command -v npm >/dev/null; then
    echo "error: Node.js $BRINEL_NODE_MIN or newer is needed and npm is missing to fetch it." >&2
    echo "       Install Debian's npm (sudo apt-get install npm) and run this script again," >&2
    echo "       or install Node.js $BRINEL_NODE_MIN+ yourself and put it first on PATH." >&2
    return 1
  fi
  echo "==> Node.js $(node --version 2>/dev/null || echo 'not found') is older than $BRINEL_NODE_MIN:" \
       "installing Node.js $BRINEL_NODE_PIN for this project into .tools/node"
  if ! npm install --prefix .tools/node --no-save --no-audit --no-fund --loglevel=error "node@$BRINEL_NODE_PIN"; then
    echo "error: could not install Node.js $BRINEL_NODE_PIN from the npm registry into .tools/node." >&2
    echo "       Check the network, or install Node.js $BRINEL_NODE_MIN+ yourself (for example" >&2
    echo "       https://nodejs.org/en/download) and put it first on PATH, then run this script again." >&2
    return 1
  fi
  if [[ ":$PATH:" != *":$BRINEL_NODE_BIN:"* ]]; then
    PATH="$BRINEL_NODE_BIN:$PATH"
    export PATH
  fi
  have=$(node_major)
  if ((have < BRINEL_NODE_MIN)); then
    echo "error: .tools/node did not give a working Node.js $BRINEL_NODE_MIN+ (found major $have)." >&2
    echo "       Remove .tools and run this script again, or install Node.js $BRINEL_NODE_MIN+ yourself." >&2
    return 1
  fi
  echo "==> using $(command -v node) ($(node --version))"
}
