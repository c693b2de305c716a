# Sourced by the web build's scripts.
# Debian's emcc runs its JavaScript tools with the system node; Debian's nodejs finds node-acorn
# and the other helpers in /usr/share/nodejs by itself, a node from elsewhere does not.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
