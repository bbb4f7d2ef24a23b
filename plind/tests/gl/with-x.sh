#!/bin/sh
# Runs a test program on a private virtual X display with Mesa's software renderer, so the
# toolkit can make OpenGL contexts on the offscreen platform. Without Xvfb the program runs as
# it is and its context tests skip themselves.
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d) || exit 1
# -displayfd lets the server pick a free display itself: parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 200 ] && kill -0 $server 2>/dev/null; do
  sleep 0.05
  i=$((i + 1))
done
if [ ! -s "$dir/display" ]; then
  echo "with-x.sh: Xvfb did not start: $(cat "$dir/log")" >&2
  kill $server 2>/dev/null
  rm -rf "$dir"
  exec "$@"
fi
DISPLAY=":$(head -n 1 "$dir/display")" LIBGL_ALWAYS_SOFTWARE=1 "$@"
rc=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
rm -rf "$dir"
exit $rc
