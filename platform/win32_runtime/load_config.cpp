// The image's load configuration: where the system finds the stack cookie,
// the table of exception handlers (32-bit) and the control-flow guard's
// check, dispatch and function table. The linker points the header at
// _load_config_used; nothing in the code refers to it.
//
// Without it a 32-bit image is marked as having no exception handlers, and
// an error passing through the component's frames (its own or the player's)
// would end the process instead of running its cleanups.
//
// The layout is the platform's up to the long-jump targets; the structure's
// own size covers every field, so a system reads each one it knows. On
// 32-bit the header's size is set to 64 after linking (see
// set_load_config_size.sh): older loaders accept no other value there.
#include <cstdint>

#include "platform/win32_runtime/security.h"

extern "C" {
// Defined by the linker; a count is the address of its symbol.
extern const std::uint8_t __guard_fids_table[], __guard_fids_count, __guard_flags;
extern const std::uint8_t __guard_iat_table[], __guard_iat_count;
extern const std::uint8_t __guard_longjmp_table[], __guard_longjmp_count;
#if defined(_M_IX86)
extern const std::uint8_t __safe_se_handler_table[], __safe_se_handler_count;
#endif
}

namespace {

using address = std::uintptr_t;

#if defined(_M_IX86)
struct code_integrity {
    std::uint16_t flags, catalog;
    std::uint32_t catalog_offset, reserved;
};
#endif

struct load_configuration {
    std::uint32_t size;
    std::uint32_t time_date_stamp;
    std::uint16_t major_version, minor_version;
    std::uint32_t global_flags_clear, global_flags_set;
    std::uint32_t critical_section_default_timeout;
    address decommit_free_block_threshold, decommit_total_free_threshold;
    address lock_prefix_table, maximum_allocation_size, virtual_memory_threshold;
#if defined(_M_IX86)
    std::uint32_t process_heap_flags;
    address process_affinity_mask;
#else
    address process_affinity_mask;
    std::uint32_t process_heap_flags;
#endif
    std::uint16_t csd_version, dependent_load_flags;
    address edit_list;
    address security_cookie;
    address handler_table, handler_count;
    address guard_check_function_pointer, guard_dispatch_function_pointer;
    address guard_function_table, guard_function_count;
#if defined(_M_IX86)
    std::uint32_t guard_flags;
    code_integrity integrity;
#else
    // The guard's flags are 32 bits, but only a full word can hold the
    // linker's value as an address here; its upper half lies over the code
    // integrity's flags and catalog, which stay zero.
    address guard_flags;
    std::uint32_t integrity_catalog_offset, integrity_reserved;
#endif
    address guard_address_taken_iat_table, guard_address_taken_iat_count;
    address guard_long_jump_table, guard_long_jump_count;
};

static_assert(sizeof(void*) == 8 || sizeof(load_configuration) == 0x78, "the platform's 32-bit layout");
static_assert(sizeof(void*) == 4 || sizeof(load_configuration) == 0xC0, "the platform's 64-bit layout");

}  // namespace

extern "C" const load_configuration _load_config_used;
extern "C" const load_configuration _load_config_used = {
    sizeof(load_configuration),
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // time stamp to edit list: the system's defaults
    reinterpret_cast<address>(&__security_cookie),
#if defined(_M_IX86)
    reinterpret_cast<address>(&__safe_se_handler_table), reinterpret_cast<address>(&__safe_se_handler_count),
    reinterpret_cast<address>(&__guard_check_icall_fptr), 0,
#else
    0, 0,
    reinterpret_cast<address>(&__guard_check_icall_fptr), reinterpret_cast<address>(&__guard_dispatch_icall_fptr),
#endif
    reinterpret_cast<address>(&__guard_fids_table), reinterpret_cast<address>(&__guard_fids_count),
#if defined(_M_IX86)
    reinterpret_cast<address>(&__guard_flags), {0, 0, 0, 0},
#else
    reinterpret_cast<address>(&__guard_flags), 0, 0,
#endif
    reinterpret_cast<address>(&__guard_iat_table), reinterpret_cast<address>(&__guard_iat_count),
    reinterpret_cast<address>(&__guard_longjmp_table), reinterpret_cast<address>(&__guard_longjmp_count)};
