# Shared by the shell tests: a scratch folder removed on exit, test points, and the closing line.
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

# finish: the closing line; succeeds when every test point passed.
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
