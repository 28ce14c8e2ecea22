#!/usr/bin/env bash
# Installs the Debian packages named that are missing, quietly: one line naming them, apt's and
# dpkg's own output into a log file (build/logs/apt.log, or $DIDOZI_APT_LOG), whose last lines
# are shown when the install fails.
#   tools/apt-install.sh PKG...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
log="${DIDOZI_APT_LOG:-$root/build/logs/apt.log}"
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
mkdir -p "$(dirname "$log")"
echo "installing with apt: ${missing[*]} (log: ${log#"$root/"})"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >>"$log" 2>&1; then
  echo "apt could not install ${missing[*]}; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
