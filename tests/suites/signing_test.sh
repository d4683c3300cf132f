#!/bin/bash
# A signed release, made with a throwaway certificate authority and
# code-signing certificate: the three programs, the uninstaller inside the
# installer and the installer verify against that authority (osslsigncode);
# scripts/verify-release accepts the release, and rejects it, naming the
# file, when one byte of a signed file changed or two signatures were
# swapped; no key, password or certificate file reaches the release, the
# build tree or the output; and under wine64 the platform's WinVerifyTrust
# accepts the signed DLL, and rejects a copy with one byte changed and an
# unsigned one.
#
#   signing_test.sh WIN64_BUILD WIN32_BUILD
set -u
win64=$1 win32=$2
source "$(dirname "$0")/../lib.sh"
source "$root/scripts/wine.sh"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
version=$(head -1 "$root/VERSION")
folder=krelvashimon-$version
# flip FILE OFFSET: inverts the bits of one byte.
flip() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The throwaway authority and signer, outside every folder that is checked.
keys=$work/keys
mkdir -p "$keys"
cat >"$keys/extensions.cnf" <<'CONFIG'
[req]
distinguished_name = name
[name]
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CONFIG
password="throwaway $RANDOM$RANDOM"
printf '%s' "$password" >"$keys/password"
{
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/ca.key" -out "$keys/ca.pem" -days 2 \
    -subj "/CN=krelvashimon test authority" -config "$keys/extensions.cnf" -extensions authority &&
  openssl req -newkey rsa:2048 -nodes -keyout "$keys/signer.key" -out "$keys/signer.csr" \
    -subj "/CN=the krelvashimon authors (test)" -config "$keys/extensions.cnf" &&
  openssl x509 -req -in "$keys/signer.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial \
    -out "$keys/signer.pem" -days 2 -extfile "$keys/extensions.cnf" -extensions signer &&
  openssl pkcs12 -export -inkey "$keys/signer.key" -in "$keys/signer.pem" -certfile "$keys/ca.pem" \
    -passout "file:$keys/password" -out "$keys/signer.p12" &&
  openssl x509 -in "$keys/ca.pem" -outform DER -out "$keys/ca.der"
} >"$work/openssl.log" 2>&1 || { cat "$work/openssl.log"; echo "FAIL: cannot make the test certificates"; exit 1; }

dist=$work/dist
KRELVASHIMON_DIST="$dist" KRELVASHIMON_BUILD="$win32" KRELVASHIMON_SIGN_PKCS12="$keys/signer.p12" \
  KRELVASHIMON_SIGN_PASSWORD_FILE="$keys/password" KRELVASHIMON_SIGNED_COPIES="$work/signed" \
  "$root/scripts/package" >"$work/package.out" 2>&1 || fail "packaging failed: $(tail -3 "$work/package.out")"
source "$root/scripts/lib.sh"
mapfile -t languages < <(language_files)
for file in krelvashimon.dll krelvashimon-host.exe krelvashimon-settings.exe "${languages[@]}" krelvashimon-uninstall.exe \
  "$folder-installer.exe"; do
  [ -f "$dist/signatures/$file.sig" ] || fail "no detached signature for $file"
  osslsigncode verify -CAfile "$keys/ca.pem" -in "$work/signed/$file" >"$work/verify.out" 2>&1 &&
    grep -q '^Signature verification: ok' "$work/verify.out" || fail "$file does not verify against the authority"
  grep -q 'Message digest algorithm  : SHA256' "$work/verify.out" || fail "$file is not signed with SHA-256"
done
mkdir -p "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$dist/$folder.zip")
for file in krelvashimon.dll krelvashimon-host.exe krelvashimon-settings.exe "${languages[@]}"; do
  cmp -s "$work/signed/$file" "$work/unzipped/$folder/$file" || fail "the archive's $file is not the signed one"
done
cmp -s "$work/signed/$folder-installer.exe" "$dist/$folder-installer.exe" || fail "the installer is not the signed one"
# SHA256SUMS: the files of dist/, then those of the archive by their paths in it.
(cd "$dist" && grep -v "  $folder/" SHA256SUMS | sha256sum --quiet -c) || fail "SHA256SUMS does not check in dist/"
(cd "$work/unzipped" && grep "  $folder/" "$dist/SHA256SUMS" | sha256sum --quiet -c) ||
  fail "SHA256SUMS does not check the archive's files"
listed=$(grep -v "  $folder/" "$dist/SHA256SUMS" | cut -d' ' -f3- | sort)
present=$(cd "$dist" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort)
[ "$listed" = "$present" ] || fail "SHA256SUMS lists [$listed], dist holds [$present]"
report "signed: the three programs, the ${#languages[@]} language files, the uninstaller and the installer verify against the authority, SHA-256"

# Nothing secret is left behind: not the password, not a key or certificate
# file in any form.
for place in "$dist" "$win32" "$work/package.out"; do
  grep -rlaF -e "$password" -e 'PRIVATE KEY' -e 'BEGIN CERTIFICATE' "$place" 2>/dev/null | sed 's/^/found in /' >"$work/leaks"
  for secret in signer.p12 signer.key ca.key ca.der; do
    find "$place" -type f -size "$(stat -c %s "$keys/$secret")c" -exec cmp -s "$keys/$secret" {} \; -print
  done >>"$work/leaks"
  [ -s "$work/leaks" ] && fail "secrets in $place: $(cat "$work/leaks")"
done
report "no password, key or certificate file in the release, the build tree or the output"

verify() { "$root/scripts/verify-release" "$1" >"$work/verify-release.out" 2>&1; }
verify "$dist"; status=$?
[ $status -eq 0 ] || fail "verify-release exited $status: $(cat "$work/verify-release.out")"
same_files=$((5 + ${#languages[@]}))
[ "$(grep -c '^same ' "$work/verify-release.out")" = $same_files ] ||
  fail "not $same_files files the same: $(cat "$work/verify-release.out")"
report "verify-release: the signed release is this checkout's build with its signatures"
cp "$work/verify-release.out" "$work/good.out"

cp -r "$dist" "$work/tampered"
flip "$work/tampered/$folder-installer.exe" $(($(stat -c %s "$work/tampered/$folder-installer.exe") / 2))
verify "$work/tampered"; status=$?
[ $status -ne 0 ] || fail "verify-release accepted a changed installer"
grep -q "^DIFFERENT $folder-installer.exe" "$work/verify-release.out" || fail "the changed installer is not named"
report "verify-release: one byte of the installer changed is found, by name"

cp -r "$dist" "$work/swapped"
mv "$work/swapped/signatures/krelvashimon.dll.sig" "$work/swapped/signatures/held"
mv "$work/swapped/signatures/krelvashimon-host.exe.sig" "$work/swapped/signatures/krelvashimon.dll.sig"
mv "$work/swapped/signatures/held" "$work/swapped/signatures/krelvashimon-host.exe.sig"
verify "$work/swapped"; status=$?
[ $status -ne 0 ] || fail "verify-release accepted swapped signatures"
grep -q '^DIFFERENT krelvashimon.dll' "$work/verify-release.out" &&
  grep -q '^DIFFERENT krelvashimon-host.exe' "$work/verify-release.out" || fail "the swapped files are not named"
report "verify-release: the DLL's and the host program's signatures swapped are found, by name"

# The platform's trust provider, on the signed DLL, a copy with one byte
# changed and the unsigned build.
mkdir -p "$work/trust"
cp "$win64/verify_trust.exe" "$keys/ca.der" "$work/trust/"
cp "$work/signed/krelvashimon.dll" "$work/trust/signed.dll"
cp "$win32/krelvashimon.dll" "$work/trust/unsigned.dll"
cp "$work/signed/krelvashimon.dll" "$work/trust/changed.dll"
flip "$work/trust/changed.dll" 4096
cmp -s "$work/trust/changed.dll" "$work/trust/signed.dll" && fail "the copy did not change"
wine_prefix "$work/prefix"
trust=$(cd "$work/trust" && "$WINE64" verify_trust.exe ca.der signed.dll changed.dll unsigned.dll 2>/dev/null | tr -d '\r')
want="signed.dll: 0x00000000
changed.dll: 0x80096010
unsigned.dll: 0x800B0100"
[ "$trust" = "$want" ] || fail "WinVerifyTrust said [$trust], want [$want]"
report "WinVerifyTrust under wine64: signed 0, one byte changed TRUST_E_BAD_DIGEST, unsigned TRUST_E_NOSIGNATURE"

sed 's/^/     /' "$work/good.out"
echo "summary: signing: $passed of $rows rows as expected (signed installer $(stat -c %s "$dist/$folder-installer.exe") bytes)"
[ "$passed" -eq "$rows" ]
