#!/bin/sh
# Removes the web API service "tvnapisvc" that InstallAPI.sh installed for
# the signed-in user: stopped, disabled and its unit file deleted.
set -u

unit="${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user/tvnapisvc.service"
systemctl --user stop tvnapisvc.service 2>/dev/null || true
systemctl --user disable tvnapisvc.service 2>/dev/null || true
rm -f "$unit"
systemctl --user daemon-reload
