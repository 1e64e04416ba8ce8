# Sourced by the build scripts: the run command's build and the test build
# compile the same program sources, so a compiler cache compiles them once.
# Paths are hashed relative to the checkout and the build folder is left out
# of the hash (the debug information then names the first build's folder).
# The units include a precompiled header (cmake/AvrelonLibrary.cmake): the
# cache hashes it by its contents and takes it although it was written just
# before the units that include it.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
