#!/bin/sh
# A web server with TLS on loopback for the HTTPS tests and the download measurement: a test CA
# and certificates made with openssl, nginx serving FOLDER/www on free ports of 127.0.0.1.
#   tls_web_server.sh start FOLDER   writes FOLDER/ports ("name port" lines), then FOLDER/ready
#                                    (or FOLDER/failed with the reason)
#   tls_web_server.sh stop FOLDER    stops nginx and removes FOLDER
# Servers: good (localhost by the test CA), plain (http, redirects to good), wrongname (a
# certificate of the test CA for another name), unknownca (localhost by a CA nobody trusts,
# sent without its chain), selfsigned, expired (by the test CA, ended in 2020).
# FOLDER/ca.der is the test CA for the trust store of a test prefix.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
command=$1
dir=$2
[ -n "$dir" ] || { echo "usage: $0 start|stop FOLDER" >&2; exit 2; }

if [ "$command" = stop ]; then
  : > "$dir/stopping"
  [ -f "$dir/watchdog.pid" ] && kill "$(cat "$dir/watchdog.pid")" 2>/dev/null
  [ -f "$dir/nginx.pid" ] && kill "$(cat "$dir/nginx.pid")" 2>/dev/null
  i=0
  while [ -f "$dir/nginx.pid" ] && kill -0 "$(cat "$dir/nginx.pid")" 2>/dev/null && [ $i -lt 100 ]; do
    sleep 0.05; i=$((i + 1))
  done
  rm -rf "$dir"
  exit 0
fi

fail() { echo "$*" > "$dir/failed"; exit 1; }
mkdir -p "$dir/www" "$dir/newcerts" || exit 1
cd "$dir" || exit 1
command -v openssl >/dev/null || fail "openssl fehlt"
nginx=$(command -v nginx) || fail "nginx fehlt"

cat > openssl.cnf <<CNF
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Glimmerfall
[ca]
default_ca = test_ca
[test_ca]
dir = $dir
database = \$dir/index.txt
new_certs_dir = \$dir/newcerts
serial = \$dir/serial
certificate = \$dir/ca.pem
private_key = \$dir/ca.key
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[localhost_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[other_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:anderer.example
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
: > index.txt
echo 1000 > serial
{
  openssl req -x509 -config openssl.cnf -extensions ca_ext -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem \
    -days 30 -subj "/CN=Glimmerfall Test CA" &&
  openssl x509 -in ca.pem -outform DER -out ca.der &&
  openssl req -x509 -config openssl.cnf -extensions ca_ext -newkey rsa:2048 -nodes -keyout other-ca.key \
    -out other-ca.pem -days 30 -subj "/CN=Unbekannte CA" &&
  openssl req -new -config openssl.cnf -newkey rsa:2048 -nodes -keyout leaf.key -out localhost.csr \
    -subj "/CN=localhost" &&
  openssl req -new -config openssl.cnf -key leaf.key -out other.csr -subj "/CN=anderer.example" &&
  openssl x509 -req -in localhost.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
    -extfile openssl.cnf -extensions localhost_ext -out good.pem &&
  openssl x509 -req -in other.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
    -extfile openssl.cnf -extensions other_ext -out wrongname.pem &&
  openssl x509 -req -in localhost.csr -CA other-ca.pem -CAkey other-ca.key -CAcreateserial -days 30 \
    -extfile openssl.cnf -extensions localhost_ext -out unknownca.pem &&
  openssl req -x509 -config openssl.cnf -extensions localhost_ext -key leaf.key -out selfsigned.pem -days 30 \
    -subj "/CN=localhost" &&
  openssl ca -batch -config openssl.cnf -extensions localhost_ext -startdate 20200101000000Z \
    -enddate 20200201000000Z -in localhost.csr -out expired.pem -notext
} > openssl.log 2>&1 || fail "openssl: $(tail -n 3 openssl.log)"

# Free ports, taken from the system and given back just before nginx binds them.
ports=$(python3 -c '
import socket
s = [socket.socket() for _ in range(6)]
for x in s: x.bind(("127.0.0.1", 0))
print(" ".join(str(x.getsockname()[1]) for x in s))
for x in s: x.close()') || fail "keine freien Ports"
set -- $ports
good=$1 plain=$2 wrongname=$3 unknownca=$4 selfsigned=$5 expired=$6

printf '<rss><item><title>Sicher verschneit</title></item></rss>\n' > www/feed.xml
printf '[Glimmerfall]\nName=Test\n' > www/ticker.ini
head -c 2097152 /dev/urandom > www/big.bin

tls_server() {
  cat <<SRV
  server {
    listen 127.0.0.1:$1 ssl;
    ssl_certificate $dir/$2.pem;
    ssl_certificate_key $dir/leaf.key;
    root $dir/www;
  }
SRV
}
{
  cat <<CONF
daemon off;
master_process off;
worker_processes 1;
error_log $dir/error.log;
events { worker_connections 64; }
http {
  access_log off;
  default_type application/octet-stream;
  client_body_temp_path $dir/body;
  server {
    listen 127.0.0.1:$plain;
    location / { return 301 https://localhost:$good\$request_uri; }
  }
CONF
  tls_server "$good" good
  tls_server "$wrongname" wrongname
  tls_server "$unknownca" unknownca
  tls_server "$selfsigned" selfsigned
  tls_server "$expired" expired
  echo "}"
} > nginx.conf

"$nginx" -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" > nginx.out 2>&1 < /dev/null &
echo $! > nginx.pid
# A test program that dies before its stop must not leave the server running on a shared machine.
(
  sleep 1800 &
  echo $! > "$dir/watchdog.pid"
  wait $!
  [ -f "$dir/stopping" ] || { kill "$(cat "$dir/nginx.pid")"; rm -rf "$dir"; }
) > /dev/null 2>&1 < /dev/null &
printf 'good %s\nplain %s\nwrongname %s\nunknownca %s\nselfsigned %s\nexpired %s\n' \
  "$good" "$plain" "$wrongname" "$unknownca" "$selfsigned" "$expired" > ports
i=0
until python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $expired), 0.2)" 2>/dev/null; do
  i=$((i + 1))
  kill -0 "$(cat nginx.pid)" 2>/dev/null || fail "nginx: $(tail -n 3 error.log nginx.out 2>/dev/null)"
  [ $i -lt 100 ] || fail "nginx antwortet nicht"
  sleep 0.05
done
: > ready
