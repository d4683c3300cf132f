# Windows XP in the tests (32-bit only): a stand-in for XP's msvcrt.dll
# (msvcrt_xp.dll) and twins of the DLL and its probe that import their C
# library from it, in the folder xp/, for the platform-ABI host to drive
# under 32-bit Wine.
set(xp_def ${CMAKE_SOURCE_DIR}/tests/xp/msvcrt_xp.def)
set(xp_import_library ${import_dir}/msvcrt_xp.lib)
add_custom_command(OUTPUT ${xp_import_library} DEPENDS ${xp_def}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${import_dir}
                   COMMAND ${LLVM_DLLTOOL} -m i386 -k -d ${xp_def} -l ${xp_import_library})
add_custom_target(xp_import_library DEPENDS ${xp_import_library})

# The stand-in forwards each function to msvcrt.dll but __CxxFrameHandler,
# its own.
file(STRINGS ${xp_def} xp_functions REGEX "^[A-Za-z_][A-Za-z0-9_@]*$")
list(REMOVE_ITEM xp_functions EXPORTS)
set(xp_exports)
foreach(function IN LISTS xp_functions)
  string(REGEX REPLACE "@[0-9]+$" "" function "${function}")
  if(function STREQUAL "__CxxFrameHandler")
    list(APPEND xp_exports /export:__CxxFrameHandler=xp_frame_handler)
  else()
    list(APPEND xp_exports /export:${function}=msvcrt.${function})
  endif()
endforeach()
add_library(msvcrt_xp SHARED tests/xp/msvcrt_xp.cpp $<TARGET_OBJECTS:win32_runtime>)
set_target_properties(msvcrt_xp PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/xp
                      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/xp/stand-in)
target_include_directories(msvcrt_xp PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(msvcrt_xp PRIVATE ${WARNINGS} -Werror -include stdio.h)
target_link_options(msvcrt_xp PRIVATE /noentry ${xp_exports})
target_link_libraries(msvcrt_xp PRIVATE ${import_libraries})
add_dependencies(msvcrt_xp import_libraries)

set(xp_imports ${import_libraries})
list(REMOVE_ITEM xp_imports ${import_dir}/msvcrt.lib)
list(APPEND xp_imports ${xp_import_library})
component_dll(krelvashimon FOLDER xp IMPORTS ${xp_imports})
component_dll(krelvashimon_probe FOLDER xp IMPORTS ${xp_imports} SOURCES tests/abi_host/probe_variable.cpp)
foreach(twin xp_krelvashimon xp_krelvashimon_probe)
  add_dependencies(${twin} xp_import_library msvcrt_xp)
endforeach()
