# Sourced by the build scripts: the run command's build and the test build
# compile the same program sources, so a compiler cache compiles them once.
# Paths are hashed relative to the checkout and the build folder is left out
# of the hash (the debug information then names the first build's folder).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
