# Debian's own source packages for the libraries the Windows build makes for itself
# (build-qt-windows.sh, build-libzip-windows.sh). Sourced, not run.

# apt-get source needs a deb-src entry for the suites the machine installs from: one is made
# from the machine's own package sources when there is none.
ensure_deb_src() {
    grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return 0
    grep -qs '^deb-src' /etc/apt/sources.list 2>/dev/null && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/kamt-src.sources >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/kamt-src.list >/dev/null
    fi
    $sudo apt-get update -qq
}

# Prints the upstream tarball of a source package's version, downloaded into <dir> (with the
# package's .dsc and Debian changes) unless it is there already.
# Usage: debian_orig_tarball <source-package> <debian-version> <dir>
debian_orig_tarball() {
    local package=$1 version=$2 dir=$3
    local upstream=${version#*:}
    upstream=${upstream%-*}
    mkdir -p "$dir"
    local orig
    orig=$(ls "$dir/${package}_$upstream".orig.tar.* 2>/dev/null | head -1 || true)
    if [ -z "$orig" ]; then
        ensure_deb_src
        (cd "$dir" && apt-get source --download-only "$package=$version") >&2
        orig=$(ls "$dir/${package}_$upstream".orig.tar.* | head -1)
    fi
    echo "$orig"
}
