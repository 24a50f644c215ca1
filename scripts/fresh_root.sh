#!/usr/bin/env bash
# Runs the README's test command on a machine that has never seen the project: a throwaway
# Debian 12 root holding a fresh clone of one commit, and nothing else.
#
#   sudo bash scripts/fresh_root.sh [--commit REV] [--dir DIR] [--keep] [--run CMD] [STAGE...]
#
# REV is a commit of this repository (HEAD by default); the stages are scripts/test.sh's (all by
# default). --run runs the shell command CMD in the clone instead, to narrow down a failure in a
# kept root. DIR holds the root (a new directory under /var/tmp by default); it is removed at the
# end unless --keep is given, and a kept root given again is reused as it is, so only a new DIR
# is a fresh machine. Exits with the test command's status.
#
# A clean clone on a machine that already ran the suite passes where a fresh one fails: what
# earlier runs installed, configured or left behind (packages pulled in by others, files under
# /root, daemons and their sockets) is not on a new machine, and the tests then meet the
# defaults a player meets.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
commit=HEAD
root=""
keep=0
run=""
stages=()
while [ $# -gt 0 ]; do
  case "$1" in
    --commit) commit="$2"; shift 2 ;;
    --dir) root="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --run) run="$2"; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0"; exit 0 ;;
    -*) echo "fresh_root: unknown option $1" >&2; exit 2 ;;
    *) stages+=("$1"); shift ;;
  esac
done
[ "${#stages[@]}" -gt 0 ] || stages=(all)

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_root: debootstrap, mounts and chroot need root" >&2
  exit 1
fi
for tool in debootstrap unshare chroot git findmnt; do
  command -v "$tool" >/dev/null || { echo "fresh_root: $tool is missing" >&2; exit 1; }
done
rev="$(git -C "$repo" rev-parse --verify "$commit^{commit}")"

# The host's own Debian archive, so the root gets the packages the host would.
mirror="$(awk '/^URIs:/ && !/security/ { print $2; exit }' \
  /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
mirror="${mirror:-http://deb.debian.org/debian}"

if [ -z "$root" ]; then
  root="$(mktemp -d /var/tmp/jikaban-fresh.XXXXXX)"
fi
mkdir -p "$root"
root="$(cd "$root" && pwd)"

# Anything still mounted under the root (a killed run) is unmounted before the root is removed;
# rm never crosses into a mount, so /dev of the host cannot go with it.
mounted_under_root() {
  findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r "/") == 1' | sort -r
}
cleanup() {
  local status=$? target
  for target in $(mounted_under_root); do
    umount -R -l "$target" 2>/dev/null || true
  done
  if [ -n "$(mounted_under_root)" ]; then
    echo "fresh_root: still mounted under $root, left in place:" >&2
    mounted_under_root >&2
  elif [ "$keep" -eq 0 ]; then
    rm -rf --one-file-system "$root"
  else
    echo "fresh_root: root kept in $root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -f "$root/etc/debian_version" ]; then
  echo "fresh_root: reusing the root in $root (not a fresh machine)"
else
  echo "fresh_root: debootstrap bookworm from $mirror into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
  # The archive's updates and security suites too, as on an installed Debian 12.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    rm -f "$root/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  fi
fi

# The clone, with its history, as a CI machine checks it out; a kept root's clone of the same
# commit stays, builds and all.
if [ "$(git -C "$root/root/jikaban" rev-parse HEAD 2>/dev/null)" != "$rev" ]; then
  rm -rf "$root/root/jikaban"
  git clone --quiet --no-local --no-checkout "$repo" "$root/root/jikaban"
  git -C "$root/root/jikaban" -c advice.detachedHead=false checkout --quiet "$rev"
fi
echo "fresh_root: $(git -C "$root/root/jikaban" log -1 --format='%h %s')"

# In a mount namespace of its own, so no mount is seen outside it, and a PID namespace, so that
# every daemon the tests leave behind ends with it. The trap unmounts in any case.
inside=$(
  cat <<'INSIDE'
set -euo pipefail
root="$1"
run="$2"
shift 2
trap 'umount -R -l "$root/tmp" "$root/dev" "$root/sys" "$root/proc" 2>/dev/null || true' EXIT
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A root login's environment, and git, which made the clone.
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" JIKABAN_FRESH_RUN="$run" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'set -e
    if ! command -v git >/dev/null; then
      apt-get update -q
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git
    fi
    cd /root/jikaban
    if [ -n "$JIKABAN_FRESH_RUN" ]; then
      echo "fresh_root: $JIKABAN_FRESH_RUN"
      exec bash -c "$JIKABAN_FRESH_RUN"
    fi
    echo "fresh_root: bash scripts/test.sh $*"
    exec bash scripts/test.sh "$@"' fresh_root "$@" </dev/null
INSIDE
)
unshare --mount --propagation private --pid --fork --kill-child \
  bash -c "$inside" inside "$root" "$run" "${stages[@]}" &
namespace=$!
# unshare itself ignores INT and TERM while it waits, and the first process of a PID namespace
# takes from outside only the signals it handles: ending that process ends the whole namespace.
end_namespace() {
  local init
  for init in $(cat "/proc/$namespace/task/$namespace/children" 2>/dev/null); do
    kill -KILL "$init" 2>/dev/null || true
  done
  exit 130
}
trap end_namespace INT TERM
status=0
wait "$namespace" || status=$?
echo "fresh_root: ${run:-scripts/test.sh ${stages[*]}} exited with status $status"
exit "$status"
