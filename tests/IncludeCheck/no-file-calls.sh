#!/bin/sh
# The engine and the game reach the machine's files only through the platform's Storage: no
# POSIX file call, no C or C++ stream on a file, no std::filesystem operation (a path as a value
# is fine), no environment lookup of where files go. Prints what it finds and fails then.
# Usage: no-file-calls.sh SOURCE_ROOT
cd "$1" || exit 2
if grep -rnP '\b(open|openat|fsync|fdatasync|rename|unlink|stat|fstat|lstat|fopen|mkdir|opendir|getenv)\(|\b(std::filesystem|fs)::(?!path\b)[a-z_]+\s*[({]|\b[io]?fstream\b|<(fcntl|unistd|sys/stat|dirent|fstream)\.?h?>' \
    Engine Script; then
  echo "file calls found in Engine/ or Script/: go through the platform's Storage" >&2
  exit 1
fi
exit 0
