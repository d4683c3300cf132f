// Whether a folder is one that only administrators may change, judged from
// its owner and its access list as the system gives them (security
// identifiers as text, "S-1-5-32-544"). A program that runs elevated from a
// folder that others may change runs whatever they put there, so the
// elevated save refuses such a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace folder_rights {

// An entry of the folder's access list.
struct access_entry {
    std::uint8_t type;   // ACCESS_ALLOWED_ACE_TYPE and the like
    std::uint8_t flags;  // INHERIT_ONLY_ACE and the like
    std::uint32_t mask;
    const char* trustee;
};

// The rights that change a folder: a new file or folder in it, a deletion
// in it or of it, its access list or its owner; and the generic rights that
// hold them.
constexpr std::uint32_t changing_rights = 0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000;

// The entry types that allow (plain, object, callback, callback object);
// the rest deny or audit.
inline bool allows(std::uint8_t type) { return type == 0x0 || type == 0x5 || type == 0x9 || type == 0xB; }

// An entry that only folders below inherit does not apply to this one.
constexpr std::uint8_t inherit_only = 0x8;

// Administrators, SYSTEM, TrustedInstaller and CREATOR OWNER (which stands
// for the owner, judged as such), and self: the elevated program's own
// user, an administrator while it runs elevated.
inline bool administrator(const char* trustee, const char* self) {
    static const char trusted[] =
        "S-1-5-32-544\0S-1-5-18\0S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464\0S-1-3-0\0";
    for (const char* sid = trusted; *sid; sid += std::strlen(sid) + 1)
        if (std::strcmp(trustee, sid) == 0) return true;
    return self && std::strcmp(trustee, self) == 0;
}

// Who, other than administrators, may change the folder: its owner or the
// trustee of the first entry that lets it; "S-1-1-0" (Everyone) where the
// folder has no access list at all; null where only administrators may.
// entries gives count() and entry(i), an access_entry whose trustee lasts
// until the next call.
template <class Entries>
const char* changed_by_others(const char* owner, const Entries& entries, bool has_access_list, const char* self) {
    if (!administrator(owner, self)) return owner;
    if (!has_access_list) return "S-1-1-0";
    for (std::size_t i = 0; i < entries.count(); ++i) {
        access_entry entry = entries.entry(i);
        if (allows(entry.type) && !(entry.flags & inherit_only) && (entry.mask & changing_rights) &&
            !administrator(entry.trustee, self))
            return entry.trustee;
    }
    return nullptr;
}

}  // namespace folder_rights
