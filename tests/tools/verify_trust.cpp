// Asks the platform's own trust provider whether each file's Authenticode
// signature holds (WinVerifyTrust with WINTRUST_ACTION_GENERIC_VERIFY_V2,
// no UI, no revocation check), after adding the certificate authority in
// CA.der to the machine's trusted roots, as an administrator would for a
// test authority: `verify_trust CA.der FILE...` prints "FILE: 0xRESULT"
// (0x00000000 when the signature holds). With "-" for CA.der no authority
// is added.
// Exit status: 0, or 2 when the authority cannot be added.
#include <windows.h>
#include <wincrypt.h>
#include <softpub.h>
#include <wintrust.h>

#include <cstdio>
#include <cstring>

namespace {

bool trust_authority(const char* file) {
    static unsigned char der[16384];
    HANDLE in = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD size = 0;
    bool read = in != INVALID_HANDLE_VALUE && ReadFile(in, der, sizeof der, &size, nullptr) && size > 0;
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
    if (!read) return false;
    HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!root) return false;
    bool added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der, size,
                                                  CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
    return added;
}

LONG verify(const char* file) {
    static wchar_t name[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, file, -1, name, MAX_PATH);
    WINTRUST_FILE_INFO file_info{};
    file_info.cbStruct = sizeof file_info;
    file_info.pcwszFilePath = name;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file_info;
    data.dwStateAction = WTD_STATEACTION_IGNORE;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    return WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: verify_trust CA.der FILE...\n");
        return 2;
    }
    if (std::strcmp(argv[1], "-") != 0 && !trust_authority(argv[1])) {
        std::printf("verify_trust: cannot add %s to the trusted roots (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    for (int i = 2; i < argc; ++i) std::printf("%s: 0x%08lX\n", argv[i], static_cast<unsigned long>(verify(argv[i])));
    return 0;
}
