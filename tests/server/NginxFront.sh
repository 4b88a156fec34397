#!/usr/bin/env bash
# Runs docs/deploy/nginx-tollivar.conf as it stands, on loopback: Debian's nginx serves a small page made
# by the web build's own finishing step (apps/web/FinishPage.cmake) and passes /time and /api/ to
# tollivar-server. Checks that every file comes compressed with its type and cache policy, that /time is
# proxied, and that the cloud saves count each player's address behind nginx.
#   tests/server/NginxFront.sh NGINX TOLLIVAR_SERVER SOURCE_DIR
set -euo pipefail
nginx="$1"
server="$2"
source_dir="$3"

work="$(mktemp -d)"
chmod 755 "$work" # nginx's workers run as nobody when started by root
server_pid=""
cleanup() {
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; [ -f "$work/error.log" ] && cat "$work/error.log" >&2; exit 1; }

# A page like the web build's: the script and the wasm are named by version in index.html.
page="$work/page"
mkdir -p "$page"
# The manifest and the service worker are the build's own templates.
mkdir -p "$work/templates"
printf '<!doctype html><title>Tollivar</title><script src="tollivar.js?v=@TOLLIVAR_JS_VERSION@"></script>%0.s' {1..40} \
  >"$work/templates/index.html"
sed 's/@TOLLIVAR_THEME_COLOUR@/2c2c54/' "$source_dir/apps/web/manifest.webmanifest" >"$work/templates/manifest.webmanifest"
cp "$source_dir/apps/web/sw.js" "$work/templates/sw.js"
for i in $(seq 400); do echo "function throwBill$i(value) { return value * $i; }"; done >"$page/tollivar.js"
for i in $(seq 4000); do printf 'wasm%06d' "$i"; done >"$page/tollivar.wasm"
cmake -DPAGE="$page" -DTEMPLATES="$work/templates" -DBROTLI="$(command -v brotli || true)" \
  -DGZIP="$(command -v gzip)" -P "$source_dir/apps/web/FinishPage.cmake"
chmod -R a+rX "$page"
version="$(grep -o 'tollivar.js?v=[0-9a-f]*' "$page/index.html" | head -1 | cut -d= -f2)"
[ ${#version} -eq 16 ] || fail "index.html names no version of tollivar.js"

# tollivar-server on a free port.
"$server" --root "$page" --host 127.0.0.1 --port 0 --max-per-address 1000 --trusted-proxy 127.0.0.1 \
  --database "sqlite:$work/saves.sqlite" --slots-per-hour 2 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/server.out" ] && break; sleep 0.05; done
server_port="$(sed -n 's|^http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/server.out")"
[ -n "$server_port" ] || fail "tollivar-server printed no address"

# The example site as it stands, but for the addresses and the folder; NGINX_PORT is set per try below.
sed -e "s|^    listen 80;|    listen 127.0.0.1:NGINX_PORT;|" -e '/listen \[::\]:80;/d' \
    -e "s|server 127.0.0.1:8080;|server 127.0.0.1:$server_port;|" -e "s|root /srv/tollivar/page;|root $page;|" \
    "$source_dir/docs/deploy/nginx-tollivar.conf" >"$work/site.conf.in"
brotli_module=/usr/lib/nginx/modules/ngx_http_brotli_static_module.so
have_brotli=0
load_brotli=""
if [ -f "$brotli_module" ]; then have_brotli=1; load_brotli="load_module $brotli_module;"; else
  echo "nginx has no brotli module (libnginx-mod-http-brotli-static): brotli is not checked"
  sed -i '/brotli_static/d' "$work/site.conf.in"
fi
cat >"$work/nginx.conf" <<CONF
$load_brotli
daemon on;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log warn;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    include $work/site.conf;
}
CONF
# nginx cannot pick a free port itself: try a few random ones.
nginx_port=""
for _ in $(seq 10); do
  port=$((20000 + RANDOM % 40000))
  sed "s|NGINX_PORT|$port|" "$work/site.conf.in" >"$work/site.conf"
  "$nginx" -p "$work" -e "$work/error.log" -c "$work/nginx.conf" -t -q || fail "nginx refuses the example site"
  if "$nginx" -p "$work" -e "$work/error.log" -c "$work/nginx.conf" 2>/dev/null; then nginx_port=$port; break; fi
done
[ -n "$nginx_port" ] || fail "nginx did not start"
for _ in $(seq 100); do [ -s "$work/nginx.pid" ] && break; sleep 0.05; done

base="http://127.0.0.1:$nginx_port"
# header NAME FILE: the value of a response header in a curl -D dump.
header() { grep -i "^$1:" "$2" | head -1 | cut -d: -f2- | tr -d '\r' | sed 's/^ *//'; }
# expect PATH ACCEPT ENCODING TYPE CACHE: one request through nginx, checked, body compared decoded.
expect() {
  local path="$1" accept="$2" encoding="$3" type="$4" cache="$5" file="$6"
  curl -sS -o "$work/got" -D "$work/head" -H "Accept-Encoding: $accept" "$base$path" || fail "GET $path"
  grep -q '^HTTP/1.1 200' "$work/head" || fail "GET $path: $(head -1 "$work/head")"
  [ "$(header Content-Encoding "$work/head")" = "$encoding" ] || fail "GET $path ($accept): encoding '$(header Content-Encoding "$work/head")', not '$encoding'"
  [ "$(header Content-Type "$work/head")" = "$type" ] || fail "GET $path: type '$(header Content-Type "$work/head")'"
  [ "$(header Cache-Control "$work/head")" = "$cache" ] || fail "GET $path: cache '$(header Cache-Control "$work/head")'"
  case "$encoding" in
    br) brotli -d -c "$work/got" | cmp -s - "$page/$file" || fail "GET $path: brotli body differs" ;;
    gzip) gzip -d -c "$work/got" | cmp -s - "$page/$file" || fail "GET $path: gzip body differs" ;;
    *) cmp -s "$work/got" "$page/$file" || fail "GET $path: body differs" ;;
  esac
  echo "ok: GET $path with '$accept': ${encoding:-identity}, $(stat -c %s "$work/got") of $(stat -c %s "$page/$file") bytes, $cache"
}
immutable="public, max-age=31536000, immutable"
expect / "gzip" gzip "text/html" "no-cache" index.html
expect "/tollivar.js?v=$version" "gzip, deflate" gzip "application/javascript" "$immutable" tollivar.js
expect "/tollivar.wasm?v=1" "gzip" gzip "application/wasm" "$immutable" tollivar.wasm
expect /tollivar.wasm "identity" "" "application/wasm" "no-cache" tollivar.wasm
expect /manifest.webmanifest "gzip" gzip "application/manifest+json" "no-cache" manifest.webmanifest
expect /sw.js "gzip" gzip "application/javascript" "no-cache" sw.js
expect "/sw.js?v=1" "gzip" gzip "application/javascript" "no-cache" sw.js
if [ "$have_brotli" -eq 1 ]; then
  expect / "gzip, deflate, br" br "text/html" "no-cache" index.html
  expect "/tollivar.wasm?v=1" "br, gzip" br "application/wasm" "$immutable" tollivar.wasm
fi

# The page revalidates: a 304 for the tag nginx gave.
tag="$(curl -sS -o /dev/null -D - -H 'Accept-Encoding: gzip' "$base/" | grep -i '^etag:' | cut -d' ' -f2 | tr -d '\r')"
status="$(curl -sS -o /dev/null -w '%{http_code}' -H 'Accept-Encoding: gzip' -H "If-None-Match: $tag" "$base/")"
[ "$status" = 304 ] || fail "revalidating / gave $status"
echo "ok: revalidating / gives 304"

# /time is the game's server's answer, passed through.
curl -sS -o "$work/time" -D "$work/head" "$base/time" || fail "GET /time"
grep -Eqx '[0-9]{2}-[0-9]{2}-[0-9]{4}/[0-9]{2}:[0-9]{2}:[0-9]{2}' "$work/time" || fail "GET /time: '$(cat "$work/time")'"
[ "$(header Cache-Control "$work/head")" = "no-store" ] || fail "GET /time: cache '$(header Cache-Control "$work/head")'"
echo "ok: GET /time through nginx: $(cat "$work/time")"
status="$(curl -sS -o /dev/null -w '%{http_code}' -X POST "$base/time")"
[ "$status" = 403 ] || fail "POST /time gave $status"
echo "ok: POST /time refused"

# The cloud saves through nginx: each player's address is counted, not nginx's (two slots an hour here).
create() { curl -sS -o "$work/created" -w '%{http_code}' --interface "$1" -X POST -H "X-Forwarded-For: 198.51.100.$2" "$base/api/v1/saves"; }
for try in 1 2; do
  status="$(create 127.0.0.5 1)"
  [ "$status" = 201 ] || fail "POST /api/v1/saves from 127.0.0.5 ($try) gave $status: $(cat "$work/created")"
done
grep -Eq '"token": ?"[A-Za-z0-9_-]{43}"' "$work/created" || fail "POST /api/v1/saves answered $(cat "$work/created")"
status="$(create 127.0.0.5 2)"
[ "$status" = 429 ] || fail "a third slot from 127.0.0.5 gave $status: the address a client sends was believed"
status="$(create 127.0.0.6 1)"
[ "$status" = 201 ] || fail "a slot from 127.0.0.6 gave $status: every player was counted as nginx"
echo "ok: cloud saves through nginx, limited per player's address"
head -c 70000 /dev/zero | tr '\0' A >"$work/big"
status="$(curl -sS -o "$work/refused" -w '%{http_code}' -X PUT -H 'Authorization: Bearer x' --data-binary @"$work/big" "$base/api/v1/saves/AAAAAAAAAAAAAAAAAAAAAA")"
{ [ "$status" = 413 ] && grep -q '"error"' "$work/refused"; } || fail "a 70 KB PUT gave $status: $(head -c 200 "$work/refused")"
echo "ok: a save over 64 KB is refused by the game's server, in JSON"
