# Shared by the asset pipeline tests: a scratch folder, test points, and a run of the generator.
# Sourced after ASSETGEN and ASSETS are set.
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
passed=0
failed=0

# check MESSAGE COMMAND...: one test point; MESSAGE says what was wrong when COMMAND fails.
check() {
    local message=$1
    shift
    if "$@"; then passed=$((passed + 1)); else echo "FAIL: $message"; failed=$((failed + 1)); fi
}

# generate SOURCE OUT [ARGS...]: the generator with stdout and stderr in files; exit code in $code.
generate() {
    local source=$1 out=$2
    shift 2
    "$ASSETGEN" --source "$source" --out "$out" "$@" >"$workdir/stdout" 2>"$workdir/stderr"
    code=$?
}

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
