#!/usr/bin/env bash
# The servers the multi-workstation tests need, on loopback only.
#
#   test-servers.sh start     installs and starts the Firebird server, makes
#                             the test data folder and writes the settings
#                             file that the tests read (print with "env")
#   test-servers.sh stop      stops the Firebird server
#   test-servers.sh fb-stop   stops the Firebird server (the lost-connection
#   test-servers.sh fb-start  test) and starts it again
#   test-servers.sh env       prints the export lines for the tests
#
# The SYSDBA password is made at random on the first install and kept in a
# root-only file; it is never written into a script or the sources.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

CONF=/etc/firebird/3.0/firebird.conf
STATE=/var/lib/tarvane-test
PASSWORD_FILE=$STATE/fbpassword
ENV_FILE=$STATE/env
DATA=/var/lib/firebird/3.0/data/tarvane-tests
INIT=/etc/init.d/firebird3.0

wait_port() {
  local want=$1 i
  for i in $(seq 1 150); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
      [ "$want" = up ] && return 0
    else
      [ "$want" = down ] && return 0
    fi
    sleep 0.2
  done
  echo "Firebird server: 127.0.0.1:3050 did not come $want" >&2
  return 1
}

install_server() {
  $SUDO mkdir -p "$STATE"
  $SUDO chmod 700 "$STATE"
  if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
    if ! $SUDO test -s "$PASSWORD_FILE"; then
      head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20 | $SUDO tee "$PASSWORD_FILE" >/dev/null
      $SUDO chmod 600 "$PASSWORD_FILE"
    fi
    local pass
    pass=$($SUDO cat "$PASSWORD_FILE")
    echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $pass" \
      | $SUDO debconf-set-selections
    echo "firebird3.0-server shared/firebird/enabled boolean true" | $SUDO debconf-set-selections
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends firebird3.0-server
  fi
  if ! $SUDO test -s "$PASSWORD_FILE"; then
    # Installed before this script kept the password: Debian's own file
    # holds what the install set.
    $SUDO sh -c ". /etc/firebird/3.0/SYSDBA.password && printf %s \"\$ISC_PASSWORD\"" \
      | $SUDO tee "$PASSWORD_FILE" >/dev/null
    $SUDO chmod 600 "$PASSWORD_FILE"
  fi
  # Loopback only.
  if grep -q '^[# ]*RemoteBindAddress' "$CONF"; then
    $SUDO sed -i 's/^[# ]*RemoteBindAddress.*/RemoteBindAddress = 127.0.0.1/' "$CONF"
  else
    echo "RemoteBindAddress = 127.0.0.1" | $SUDO tee -a "$CONF" >/dev/null
  fi
}

fb_start() {
  $SUDO "$INIT" restart >/dev/null 2>&1 || $SUDO "$INIT" start
  wait_port up
}

fb_stop() {
  $SUDO "$INIT" stop >/dev/null 2>&1 || true
  wait_port down
}

write_env() {
  $SUDO mkdir -p "$DATA"
  $SUDO chown firebird:firebird "$DATA"
  $SUDO chmod 770 "$DATA"
  $SUDO tee "$ENV_FILE" >/dev/null <<EOF
export TVN_TEST_FBSERVER=127.0.0.1
export TVN_TEST_FBDATA=$DATA
export TVN_TEST_FBPASSWORD_FILE=$PASSWORD_FILE
export TVN_REQUIRE_SERVERS=1
EOF
}

case "${1:-}" in
  start)
    install_server
    fb_start
    write_env
    cat "$ENV_FILE"
    ;;
  stop) fb_stop ;;
  fb-stop) fb_stop ;;
  fb-start) fb_start ;;
  env) cat "$ENV_FILE" ;;
  *)
    echo "usage: $0 start|stop|fb-stop|fb-start|env" >&2
    exit 2
    ;;
esac
