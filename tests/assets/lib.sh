# Shared by the asset pipeline tests: the shell test points (support/checks.sh) and a run of the generator.
# Sourced after ASSETGEN and ASSETS are set.
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# generate SOURCE OUT [ARGS...]: the generator with stdout and stderr in files; exit code in $code.
generate() {
    local source=$1 out=$2
    shift 2
    "$ASSETGEN" --source "$source" --out "$out" "$@" >"$workdir/stdout" 2>"$workdir/stderr"
    code=$?
}
