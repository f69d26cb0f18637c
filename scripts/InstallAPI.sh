#!/bin/sh
# Installs the web API service "tvnapisvc" for the signed-in user: a systemd
# user unit that runs the program beside this script in its web service
# mode on the port of tarvaneapi.ini ([Settings] Port, 93 when missing),
# enabled so that it starts with the user's session.
set -eu

dir=$(cd "$(dirname "$0")" && pwd)
ini="$dir/tarvaneapi.ini"
port=93
if [ -f "$ini" ]; then
    found=$(awk -F= '
        /^[ \t]*\[/ { section = $0; gsub(/[ \t\[\]]/, "", section); section = tolower(section); next }
        section == "settings" && tolower($1) ~ /^[ \t]*port[ \t]*$/ { v = $2; gsub(/[ \t\r]/, "", v); print v; exit }
    ' "$ini")
    case "$found" in
        ''|*[!0-9]*) ;;
        *) port=$found ;;
    esac
fi

unitdir="${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user"
mkdir -p "$unitdir"
# In a unit file "%" starts a specifier and the path is one quoted word.
program=$(printf '%s' "$dir/tarvane" | sed 's/%/%%/g; s/\\/\\\\/g; s/"/\\"/g')
workdir=$(printf '%s' "$dir" | sed 's/%/%%/g')
cat > "$unitdir/tvnapisvc.service" <<UNIT
[Unit]
Description=Tarvane web API service
After=network-online.target

[Service]
Type=simple
WorkingDirectory=$workdir
ExecStart="$program" WEBSERVICE:$port
Restart=on-failure

[Install]
WantedBy=default.target
UNIT

systemctl --user daemon-reload
systemctl --user enable tvnapisvc.service
