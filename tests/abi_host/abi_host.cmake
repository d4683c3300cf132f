# The player as the platform's compiler builds it, against the real DLL:
# under wine64 for the 64-bit twin, under 32-bit Wine for the 32-bit DLL
# (directly or in the VM: doc/testing.md).
windows_program(abi_host tests/abi_host/abi_host.cpp tests/abi_host/player_window.cpp)

# The component with one persistent variable of the tests' own, for the
# record stream's errors and cleanups; the host runs those checks when it
# finds it beside itself.
component_dll(krelvashimon_probe SOURCES tests/abi_host/probe_variable.cpp)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME abi_host_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/abi_host/run_wine64.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(abi_host_under_wine64 PROPERTIES TIMEOUT 600)
else()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/abi_host/steps32 steps32)
endif()

# The component with a stack buffer overrun: its stack cookie must end the
# process (tests/hardening).
component_dll(krelvashimon_overrun SOURCES tests/hardening/stack_overrun.cpp)
