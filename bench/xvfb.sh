# Sourced by the benchmarks: starts a private 1920x1080 Xvfb screen on a
# display that Xvfb picks itself, exports DISPLAY, and stops the server when
# the script ends. Sounds go to SDL's silent driver.
bench_work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$bench_work/display" >/dev/null 2>&1 &
bench_xvfb=$!
stop_xvfb() {
  kill "$bench_xvfb" 2>/dev/null || true
  rm -rf "$bench_work"
}
for _ in $(seq 100); do [ -s "$bench_work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$bench_work/display") SDL_AUDIODRIVER=dummy
