# Sourced by the shell tests that close a real window with a signal.
# closes_within SECONDS PID: true once the process has ended; otherwise
# prints where it hangs (gdb, when installed), kills it and is false.
closes_within() {
  local limit=$1 pid=$2
  for _ in $(seq 1 $((limit * 20))); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
  echo "still running ${limit} s after the signal"
  command -v gdb >/dev/null && gdb -batch -p "$pid" -ex "thread apply all bt" 2>&1 | grep -E '^(#|Thread)' | head -80
  kill -KILL "$pid"
  return 1
}
