#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder (default: build) and
# installs it with apt-get, which brings in the libraries it depends on. Prints the package's
# path.
set -euo pipefail
build="${1:-build}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Only this build's package is left in the folder, so that the one installed is the one built.
rm -f "$build"/lantavue_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=("$build"/lantavue_*_amd64.deb)
[ -f "${package[0]}" ] || { echo "cpack wrote no package in $build" >&2; exit 1; }
# apt-get takes a local package only by a path with a slash in it.
deb="$(cd "$(dirname "${package[0]}")" && pwd)/$(basename "${package[0]}")"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$deb" >/dev/null
echo "$deb"
