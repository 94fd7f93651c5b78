# Sourced by the project's commands: the Debian packages Orna needs, installed when they are missing.

ORNA_PACKAGES="cmake make g++ pkg-config clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libfreetype-dev libtinyxml-dev libdevil-dev
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0 libx11-dev libxrandr-dev libxtst-dev
    fonts-dejavu-core util-linux"
# The virtual X display of the tests and benchmarks that need an X server. Without it they are skipped; everything
# else draws on the headless window layer.
ORNA_X_SERVER_PACKAGES="xvfb xauth"

# The packages of the list that are not installed.
orna_missing_packages()
{
    missing=""
    for package in $1; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    echo "$missing"
}

orna_install_packages()
{
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Orna's commands install their dependencies on Debian; on this system install the equivalents of:" >&2
        echo "  $(echo $ORNA_PACKAGES) and, for the tests that need an X server, $ORNA_X_SERVER_PACKAGES" >&2
        return 0
    fi
    missing=$(orna_missing_packages "$ORNA_PACKAGES")
    optional=$(orna_missing_packages "$ORNA_X_SERVER_PACKAGES")
    if [ "$(id -u)" -ne 0 ]; then
        if [ -n "$missing" ]; then
            echo "Orna needs these Debian packages, which are missing:$missing" >&2
            echo "Install them as root, for example: sudo apt-get install$missing$optional" >&2
            exit 1
        fi
        [ -n "$optional" ] && echo "Without$optional the tests that need an X server are skipped." >&2
        return 0
    fi
    missing="$missing$optional"
    [ -z "$missing" ] && return 0
    echo "Installing the missing Debian packages:$missing"
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# orna_build DIR [CMAKE OPTIONS...]: configures and builds the project in DIR.
orna_build()
{
    directory=$1
    shift
    cmake -S . -B "$directory" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$directory" --parallel "$(nproc)"
}
