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
#   test-servers.sh mail-start  (re)starts only the mail and FTP servers,
#   test-servers.sh mail-stop   or stops them, leaving Firebird alone
#
# Beside Firebird, "start" runs the mail and FTP test servers, each on
# 127.0.0.1 only: an SMTP sink (tests/support/smtp_sink.py, 10025, STARTTLS),
# a private dovecot (IMAP 10143, IMAPS 10993, POP3 10110, POP3S 10995) on the
# Maildir the sink writes, and an FTP server (tests/support/ftp_server.py,
# 10021, passive ports 30000-30009). Their TLS certificate comes from a
# throwaway CA made here (TVN_TEST_CAFILE). The system's own dovecot
# service, which the package starts on every interface, is stopped and
# disabled. The mail settings are a file of their own beside the Firebird
# ones; "env" prints both.
#
# The SYSDBA password and the mail and FTP test user's password are made at
# random on the first install and kept in root-only files; they are never
# written into a script or the sources.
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

# The server's init script with none of the caller's environment: a test
# that restarts the server runs with FIREBIRD naming its build's embedded
# engine, and a server started with that (in a folder its user may not read)
# fails at start-up and stays down.
fb_init() {
  $SUDO env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$INIT" "$@"
}

fb_start() {
  fb_init restart >/dev/null 2>&1 || fb_init start
  wait_port up
}

fb_stop() {
  fb_init stop >/dev/null 2>&1 || true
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

HERE=$(cd "$(dirname "$0")/.." && pwd)
MAIL=/var/lib/tarvane-test-mail
MAIL_ENV_FILE=$STATE/mail-env
CREDENTIALS_FILE=$STATE/mailcredentials
MAIL_USER=tvnmail
PY=/usr/bin/python3

wait_tcp() {
  local port=$1 i
  for i in $(seq 1 100); do
    (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "test server: 127.0.0.1:$port did not come up" >&2
  return 1
}

stop_pidfile() {
  local f=$1 pid
  [ -s "$f" ] || return 0
  pid=$(cat "$f")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$f"
}

mail_stop() {
  stop_pidfile "$MAIL/smtp.pid"
  stop_pidfile "$MAIL/ftp.pid"
  if [ -f "$MAIL/dovecot/dovecot.conf" ] && [ -s "$MAIL/dovecot/run/master.pid" ]; then
    $SUDO dovecot -c "$MAIL/dovecot/dovecot.conf" stop >/dev/null 2>&1 || true
  fi
}

# The system service comes with the package and listens on every
# interface; only the private instance below may run.
stop_system_dovecot() {
  if [ -x /etc/init.d/dovecot ]; then
    $SUDO /etc/init.d/dovecot stop >/dev/null 2>&1 || true
    $SUDO update-rc.d dovecot disable >/dev/null 2>&1 || true
  fi
  if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now dovecot.service dovecot.socket >/dev/null 2>&1 || true
  fi
}

make_certificates() {
  local d=$MAIL/ca
  [ -s "$d/server.pem" ] && [ -s "$d/ca.pem" ] && return 0
  $SUDO mkdir -p "$d"
  $SUDO openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Tarvane test CA" \
    -keyout "$d/ca.key" -out "$d/ca.pem" >/dev/null 2>&1
  $SUDO openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$d/server.key" -out "$d/server.csr" >/dev/null 2>&1
  printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
    | $SUDO tee "$d/server.ext" >/dev/null
  $SUDO openssl x509 -req -in "$d/server.csr" -CA "$d/ca.pem" -CAkey "$d/ca.key" -CAcreateserial \
    -days 3650 -extfile "$d/server.ext" -out "$d/server.pem" >/dev/null 2>&1
  $SUDO chmod 600 "$d/ca.key" "$d/server.key"
  $SUDO chmod 644 "$d/ca.pem" "$d/server.pem"
}

write_dovecot_conf() {
  local d=$MAIL/dovecot uid gid hash
  uid=$(id -u "$MAIL_USER"); gid=$(id -g "$MAIL_USER")
  $SUDO mkdir -p "$d/run" "$d/state"
  hash=$(doveadm pw -s SHA512-CRYPT -p "$($SUDO sed -n 2p "$CREDENTIALS_FILE")")
  printf '%s:%s:%s:%s::%s::\n' "$($SUDO sed -n 1p "$CREDENTIALS_FILE")" "$hash" "$uid" "$gid" "$MAIL/home" \
    | $SUDO tee "$d/users" >/dev/null
  $SUDO chown root:dovecot "$d/users"
  $SUDO chmod 640 "$d/users"
  $SUDO tee "$d/dovecot.conf" >/dev/null <<CONF
# Written by scripts/test-servers.sh: the mailbox server of the tests.
base_dir = $d/run
state_dir = $d/state
log_path = $d/dovecot.log
instance_name = tarvane-test
protocols = imap pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <$MAIL/ca/server.pem
ssl_key = <$MAIL/ca/server.key
ssl_min_protocol = TLSv1.2
disable_plaintext_auth = no
auth_mechanisms = plain login
first_valid_uid = $uid
last_valid_uid = $uid
mail_location = maildir:~/Maildir
passdb {
  driver = passwd-file
  args = scheme=SHA512-CRYPT username_format=%u $d/users
}
userdb {
  driver = passwd-file
  args = username_format=%u $d/users
}
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = 10143
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = 10993
    ssl = yes
  }
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = 10110
  }
  inet_listener pop3s {
    address = 127.0.0.1
    port = 10995
    ssl = yes
  }
}
CONF
}

mail_start() {
  mail_stop
  stop_system_dovecot
  $SUDO mkdir -p "$STATE" "$MAIL"
  $SUDO chmod 700 "$STATE"
  $SUDO chmod 755 "$MAIL"
  if ! id "$MAIL_USER" >/dev/null 2>&1; then
    $SUDO useradd --system --home-dir "$MAIL/home" --shell /usr/sbin/nologin "$MAIL_USER"
  fi
  if ! $SUDO test -s "$CREDENTIALS_FILE"; then
    { echo "$MAIL_USER"; head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20; echo; } \
      | $SUDO tee "$CREDENTIALS_FILE" >/dev/null
    $SUDO chmod 600 "$CREDENTIALS_FILE"
  fi
  make_certificates
  $SUDO mkdir -p "$MAIL/home/Maildir/new" "$MAIL/home/Maildir/cur" "$MAIL/home/Maildir/tmp" "$MAIL/ftp"
  $SUDO chown -R "$MAIL_USER:$MAIL_USER" "$MAIL/home"
  write_dovecot_conf
  $SUDO dovecot -c "$MAIL/dovecot/dovecot.conf"
  $SUDO rm -f "$MAIL/ftp.log"
  # Each server in a session of its own, so that the caller's end does not
  # take it along.
  setsid $SUDO "$PY" "$HERE/tests/support/smtp_sink.py" 10025 "$MAIL/ca/server.pem" "$MAIL/ca/server.key" \
    "$MAIL/home/Maildir" "$CREDENTIALS_FILE" "$(id -u "$MAIL_USER")" "$(id -g "$MAIL_USER")" \
    >"$MAIL/smtp.log" 2>&1 </dev/null &
  echo $! | $SUDO tee "$MAIL/smtp.pid" >/dev/null
  setsid $SUDO "$PY" "$HERE/tests/support/ftp_server.py" 10021 "$MAIL/ftp" "$CREDENTIALS_FILE" "$MAIL/ftp.log" \
    >"$MAIL/ftp.out" 2>&1 </dev/null &
  echo $! | $SUDO tee "$MAIL/ftp.pid" >/dev/null
  local port
  for port in 10025 10143 10993 10110 10995 10021; do wait_tcp "$port"; done
  $SUDO tee "$MAIL_ENV_FILE" >/dev/null <<ENV
export TVN_TEST_CAFILE=$MAIL/ca/ca.pem
export TVN_TEST_SMTP=127.0.0.1:10025
export TVN_TEST_IMAP=127.0.0.1:10143
export TVN_TEST_IMAPS=127.0.0.1:10993
export TVN_TEST_POP3=127.0.0.1:10110
export TVN_TEST_POP3S=127.0.0.1:10995
export TVN_TEST_MAILDIR=$MAIL/home/Maildir
export TVN_TEST_FTP=127.0.0.1:10021
export TVN_TEST_FTPDIR=$MAIL/ftp
export TVN_TEST_FTPLOG=$MAIL/ftp.log
export TVN_TEST_MAILCREDENTIALS_FILE=$CREDENTIALS_FILE
ENV
}

print_env() {
  cat "$ENV_FILE"
  if [ -s "$MAIL_ENV_FILE" ]; then cat "$MAIL_ENV_FILE"; fi
}

case "${1:-}" in
  start)
    install_server
    fb_start
    write_env
    mail_start
    print_env
    ;;
  stop)
    mail_stop
    fb_stop
    ;;
  mail-start)
    mail_start
    print_env
    ;;
  mail-stop) mail_stop ;;
  fb-stop) fb_stop ;;
  fb-start) fb_start ;;
  env) print_env ;;
  *)
    echo "usage: $0 start|stop|fb-stop|fb-start|mail-start|mail-stop|env" >&2
    exit 2
    ;;
esac
