// Whether only administrators may change a folder (settings_file/
// folder_rights.h), over owners and access lists as Windows gives them:
// the folders an install makes, and the ones a standard user made or may
// change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_file/folder_rights.h"

namespace {

using folder_rights::access_entry;

// Well-known Windows SIDs and two user SIDs in one domain. elevated_user is passed as the account
// doing the check, and other_user is a second account beside it.
constexpr char administrators[] = "S-1-5-32-544";
constexpr char system_account[] = "S-1-5-18";
constexpr char trusted_installer[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
constexpr char creator_owner[] = "S-1-3-0";
constexpr char users[] = "S-1-5-32-545";
constexpr char authenticated_users[] = "S-1-5-11";
constexpr char elevated_user[] = "S-1-5-21-1-2-3-1001";
constexpr char other_user[] = "S-1-5-21-1-2-3-1002";

// ACE type values as Windows numbers them: allowed, denied and allowed-callback.
constexpr std::uint8_t allowed = 0x0, denied = 0x1, allowed_callback = 0x9;
// inherited combines INHERITED_ACE with object and container inherit, as on entries copied down to
// a folder. inherit_only marks an entry that applies to the folders below and not to this one.
constexpr std::uint8_t inherit_only = 0x8, inherited = 0x10 | 0x1 | 0x2;
// Access masks as Windows reports them. full_control and modify include rights that change the
// folder, while read_and_run does not, so the users' entry in program_files names no one.
constexpr std::uint32_t full_control = 0x1F01FF, read_and_run = 0x1200A9, modify = 0x1301BF;
// Single rights, each of which alone lets another account change the folder in the rows below;
// write_attributes alone does not.
constexpr std::uint32_t add_file = 0x2, add_folder = 0x4, delete_child = 0x40, delete_itself = 0x10000;
constexpr std::uint32_t change_rights = 0x40000, take_ownership = 0x80000, generic_write = 0x40000000,
                        generic_all = 0x10000000, write_attributes = 0x100;

// What Program Files' folders get: administrators and the system may
// change them, users read and run.
const std::vector<access_entry> program_files = {
    {allowed, inherited, full_control, trusted_installer}, {allowed, inherited, full_control, system_account},
    {allowed, inherited, full_control, administrators},    {allowed, inherited | inherit_only, generic_all, creator_owner},
    {allowed, inherited, read_and_run, users},
};

// One folder: its owner, its entries, whether it has an access list at all, and the SID expected
// back.
struct folder_case {
    const char* name;
    const char* owner;
    std::vector<access_entry> entries;
    bool has_access_list;
    const char* changed_by;  // null: only administrators may change it
};

// An owner other than the caller is named even over Program Files' entries, since an owner may
// change a folder's rights; the caller's own ownership does not count. No access list yields
// Everyone, S-1-1-0, while an empty list yields no one. Where several entries qualify, the first
// in list order is named.
const folder_case cases[] = {
    {"Program Files, owned by TrustedInstaller", trusted_installer, program_files, true, nullptr},
    {"Program Files, owned by Administrators", administrators, program_files, true, nullptr},
    {"owned by the elevated user herself", elevated_user, program_files, true, nullptr},
    {"owned by another user", other_user, program_files, true, other_user},
    {"no access list: everyone may change it", administrators, {}, false, "S-1-1-0"},
    {"an empty access list: no one may change it", administrators, {}, true, nullptr},
    {"users may add a file", administrators, {{allowed, 0, read_and_run | add_file, users}}, true, users},
    {"users may add a folder", administrators, {{allowed, 0, add_folder, users}}, true, users},
    {"authenticated users may modify", administrators, {{allowed, inherited, modify, authenticated_users}}, true,
     authenticated_users},
    {"another user may delete what it holds", administrators, {{allowed, 0, delete_child, other_user}}, true,
     other_user},
    {"another user may delete it", administrators, {{allowed, 0, delete_itself, other_user}}, true, other_user},
    {"another user may change its rights", administrators, {{allowed, 0, change_rights, other_user}}, true,
     other_user},
    {"another user may take it", administrators, {{allowed, 0, take_ownership, other_user}}, true, other_user},
    {"another user holds generic write", administrators, {{allowed, 0, generic_write, other_user}}, true, other_user},
    {"another user holds generic all", administrators, {{allowed, 0, generic_all, other_user}}, true, other_user},
    {"a callback entry allows too", administrators, {{allowed_callback, 0, modify, users}}, true, users},
    {"an entry for the folders below alone", administrators, {{allowed, inherit_only, modify, users}}, true, nullptr},
    {"a denying entry", administrators, {{denied, 0, modify, users}}, true, nullptr},
    {"users may change its attributes alone", administrators, {{allowed, 0, write_attributes, users}}, true, nullptr},
    {"the first of several others is named", administrators,
     {{allowed, 0, read_and_run, users}, {allowed, 0, modify, other_user}, {allowed, 0, modify, users}}, true,
     other_user},
};

// Gives changed_by_others the count() and entry(i) it reads the entries through. It holds a
// reference, so it must not outlive the vector; the temporary in the test's call lives only for
// that call.
struct listed_entries {
    const std::vector<access_entry>& entries;
    std::size_t count() const { return entries.size(); }
    access_entry entry(std::size_t i) const { return entries[i]; }
};

// Null is turned into "nobody" on both sides, so EXPECT_EQ compares strings and a failure prints a
// readable name.
TEST(folder_rights, only_administrators_may_change_the_folder_or_the_changer_is_named) {
    for (const folder_case& c : cases) {
        const char* found =
            folder_rights::changed_by_others(c.owner, listed_entries{c.entries}, c.has_access_list, elevated_user);
        EXPECT_EQ(std::string(found ? found : "nobody"), std::string(c.changed_by ? c.changed_by : "nobody"))
            << c.name;
    }
}

}  // namespace
