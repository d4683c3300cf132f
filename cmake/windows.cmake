# The Windows builds: krelvashimon.dll, self-contained, exporting only
# quelmodrin_get_interface and importing only system DLLs, and the Windows
# test tools, all built for the platform compiler's C++ ABI
# (cmake/clang-msvc.cmake).

# Headers: libstdc++'s and mingw-w64's, as the mingw-w64 compiler lists them.
execute_process(COMMAND ${KV_MINGW_TRIPLE}-g++ -x c++ -E -v -
                INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE mingw_search RESULT_VARIABLE mingw_status)
if(NOT mingw_status EQUAL 0)
  message(FATAL_ERROR "${KV_MINGW_TRIPLE}-g++ is needed for its headers (package g++-mingw-w64-*)")
endif()
string(REGEX MATCH "search starts here:\n(.*)\nEnd of search list" mingw_search "${mingw_search}")
string(REGEX MATCHALL "/[^\n]+" mingw_dirs "${CMAKE_MATCH_1}")
set(header_dirs)
foreach(dir IN LISTS mingw_dirs)
  string(STRIP "${dir}" dir)
  get_filename_component(dir "${dir}" ABSOLUTE)
  # libstdc++'s two folders and the C headers; gcc's own builtin headers
  # give way to clang's.
  if(dir MATCHES "include/c\\+\\+(/${KV_MINGW_TRIPLE})?$" OR dir MATCHES "${KV_MINGW_TRIPLE}/include$")
    list(APPEND header_dirs "-isystem${dir}")
  endif()
  if(dir MATCHES "${KV_MINGW_TRIPLE}/include$")
    set(mingw_include ${dir})
  endif()
endforeach()

# The load configuration (load_config.cpp) is kept although nothing refers
# to it: the linker points the image's header at it. 32-bit images run on
# Windows XP SP2 and later, so they ask for no newer system.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(mingw_defines -D_X86_ -D__MINGW32__ -D_ALLOCA_S_MARKER_SIZE=8)
  set(image_options "/include:__load_config_used /osversion:5.1")
  set(system_version ",5.01")
  set(image_options_list /osversion:5.1)
else()
  # What gcc tells libstdc++ about __int128 on this target.
  set(mingw_defines -D__MINGW32__ -D__MINGW64__ -D_ALLOCA_S_MARKER_SIZE=16
      -D__GLIBCXX_TYPE_INT_N_0=__int128 -D__GLIBCXX_BITSIZE_INT_N_0=128)
  set(image_options "/include:_load_config_used")
  set(system_version "")
  set(image_options_list)
endif()
# Stack cookies and the control-flow guard in every Windows module.
add_compile_options(-fgnuc-version=12 ${mingw_defines} -D__USE_MINGW_ANSI_STDIO=0
                    -nostdinc++ ${header_dirs} -fexceptions -fcxx-exceptions
                    -fstack-protector-strong -Xclang -cfguard)

# Import libraries from our own lists of the functions we call.
find_program(LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
find_program(LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
set(import_dir ${CMAKE_BINARY_DIR}/imports)
set(import_libraries)
foreach(dll kernel32 user32 shell32 msvcrt comctl32 ole32 gdi32 version crypt32 wintrust advapi32)
  set(def ${CMAKE_SOURCE_DIR}/platform/win32_runtime/imports/${dll}.def)
  set(lib ${import_dir}/${dll}.lib)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_custom_command(OUTPUT ${lib} DEPENDS ${def}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${import_dir}
                       COMMAND ${LLVM_DLLTOOL} -m i386 -k -d ${def} -l ${lib})
  else()
    # The same list without the 32-bit argument sizes.
    file(READ ${def} entries)
    string(REGEX REPLACE "@[0-9]+" "" entries "${entries}")
    set(def64 ${import_dir}/${dll}.def)
    file(WRITE ${def64} "${entries}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    add_custom_command(OUTPUT ${lib} DEPENDS ${def64}
                       COMMAND ${LLVM_DLLTOOL} -m i386:x86-64 -d ${def64} -l ${lib})
  endif()
  list(APPEND import_libraries ${lib})
endforeach()
add_custom_target(import_libraries DEPENDS ${import_libraries})

set(CMAKE_CXX_STANDARD_LIBRARIES "")
set(CMAKE_CXX_CREATE_CONSOLE_EXE "")
# lld-link directly: no default libraries, no debug information in what
# ships, and the header's time stamp a hash of the image, so that the same
# sources give the same bytes. On 32-bit the header's load-configuration size
# is then set to the 64 that older loaders require.
set(link_common "${LLD_LINK} /nologo /nodefaultlib /opt:ref /opt:icf /Brepro /guard:cf /merge:.00cfg=.rdata /merge:.CRT=.rdata ${image_options} /out:<TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(after_link)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(after_link "bash \"${CMAKE_SOURCE_DIR}/platform/win32_runtime/set_load_config_size.sh\" <TARGET>")
endif()
set(CMAKE_CXX_CREATE_SHARED_LIBRARY "${link_common} /dll /subsystem:windows${system_version} /implib:<TARGET_IMPLIB>"
    ${after_link})
set(CMAKE_CXX_LINK_EXECUTABLE "${link_common}" ${after_link})

add_library(win32_runtime OBJECT platform/win32_runtime/runtime.cpp platform/win32_runtime/security.cpp
            platform/win32_runtime/load_config.cpp)
target_include_directories(win32_runtime PUBLIC ${CMAKE_SOURCE_DIR})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_sources(win32_runtime PRIVATE platform/win32_runtime/frame_handler.cpp)
endif()

# Runs static constructors, calls main with msvcrt's arguments, runs the
# exit list and ends the process: the start-up of the test tools.
add_library(win32_program_entry OBJECT platform/win32_runtime/program_entry.cpp)
target_include_directories(win32_program_entry PRIVATE ${CMAKE_SOURCE_DIR})

#   windows_program(NAME [WINDOW] [RUNTIME OBJECT_LIBRARY] FILE...)
# WINDOW: a program with windows and no console. RUNTIME replaces the
# run-time pieces (win32_runtime).
function(windows_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "RUNTIME" "")
  if(NOT arg_RUNTIME)
    set(arg_RUNTIME win32_runtime)
  endif()
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:${arg_RUNTIME}>
                 $<TARGET_OBJECTS:win32_program_entry>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # msvcrt's own printf family: libstdc++'s configuration would switch the
  # C headers to mingw-w64's replacements, which live in a library we do
  # not link, unless stdio.h has been read first.
  target_compile_options(${name} PRIVATE ${WARNINGS} -Werror -O1 -include stdio.h)
  if(arg_WINDOW)
    target_link_options(${name} PRIVATE /entry:program_entry /subsystem:windows${system_version})
  else()
    target_link_options(${name} PRIVATE /entry:program_entry /subsystem:console${system_version})
  endif()
  target_link_libraries(${name} PRIVATE ${import_libraries})
  add_dependencies(${name} import_libraries)
endfunction()

# The programs' icon, krelvashimon.ico in the build folder, made from its
# drawing (cmake/make_icon.sh); the programs and the installer carry it.
set(KRELVASHIMON_ICON ${CMAKE_BINARY_DIR}/krelvashimon.ico)
add_custom_command(OUTPUT ${KRELVASHIMON_ICON}
                   COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/make_icon.sh ${CMAKE_SOURCE_DIR}/icon/krelvashimon.svg
                           ${KRELVASHIMON_ICON}
                   DEPENDS ${CMAKE_SOURCE_DIR}/icon/krelvashimon.svg ${CMAKE_SOURCE_DIR}/cmake/make_icon.sh VERBATIM)
add_custom_target(icon ALL DEPENDS ${KRELVASHIMON_ICON})

# A program's resources (its manifest, dialogs, the icon), compiled by
# llvm-rc and handed to the linker, which makes them the image's resource
# section. llvm-rc reads a leading "/" as a switch, so the source goes after
# "--": a checkout under /data or /c… would otherwise be taken for /d or /c.
# The manifest carries the version, so it is made in the build folder from
# MANIFEST.in, where the resource script finds it as it finds the icon.
#   windows_resources(TARGET RC_FILE MANIFEST DEPENDENCY...)
find_program(LLVM_RC NAMES llvm-rc llvm-rc-14 REQUIRED)
function(windows_resources target rc manifest)
  get_filename_component(rc_folder ${CMAKE_SOURCE_DIR}/${rc} DIRECTORY)
  get_filename_component(manifest_name ${manifest} NAME)
  set(made_manifest ${CMAKE_BINARY_DIR}/${manifest_name})
  configure_file(${CMAKE_SOURCE_DIR}/${manifest}.in ${made_manifest} @ONLY)
  set(res ${CMAKE_BINARY_DIR}/${target}.res)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/)
  add_custom_command(OUTPUT ${res} DEPENDS ${CMAKE_SOURCE_DIR}/${rc} ${made_manifest} ${ARGN} ${KRELVASHIMON_ICON}
                     COMMAND ${LLVM_RC} -I ${mingw_include} -I ${rc_folder} -I ${CMAKE_BINARY_DIR} -fo ${res} --
                             ${CMAKE_SOURCE_DIR}/${rc})
  add_custom_target(${target}_resources DEPENDS ${res})
  add_dependencies(${target}_resources icon)
  add_dependencies(${target} ${target}_resources)
  target_link_options(${target} PRIVATE ${res})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${res})
endfunction()

# Version details for an image: VERSIONINFO made from
# platform/win32_runtime/version.rc.in, compiled and linked as a resource.
#   windows_version_details(TARGET FILE_NAME DLL|APP DESCRIPTION)
function(windows_version_details target file_name kind file_description)
  get_filename_component(internal_name ${file_name} NAME_WE)
  if(kind STREQUAL DLL)
    set(file_type 0x2)
  else()
    set(file_type 0x1)
  endif()
  set(rc ${CMAKE_BINARY_DIR}/${target}_version.rc)
  set(res ${CMAKE_BINARY_DIR}/${target}_version.res)
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32_runtime/version.rc.in ${rc} @ONLY)
  add_custom_command(OUTPUT ${res} DEPENDS ${rc} COMMAND ${LLVM_RC} -fo ${res} -- ${rc})
  add_custom_target(${target}_version DEPENDS ${res})
  add_dependencies(${target} ${target}_version)
  target_link_options(${target} PRIVATE ${res})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${res})
endfunction()

# The library, from the component's sources and any extra ones. Link order
# fixes the order of the static constructors, and with it the unload order:
# the factories first, the client's texts last. Each function gets a section
# of its own, so that the linker drops what the component never calls (the
# seam's name lists serve the host program's settings check only).
#   component_dll(NAME [IMPORTS LIB...] [FOLDER DIR] [SOURCES FILE...])
# IMPORTS replaces the import libraries, FOLDER puts NAME.dll there.
function(component_dll name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "IMPORTS;SOURCES")
  if(NOT arg_IMPORTS)
    set(arg_IMPORTS ${import_libraries})
  endif()
  set(target ${name})
  if(arg_FOLDER)
    set(target ${arg_FOLDER}_${name})
  endif()
  add_library(${target} SHARED ${COMPONENT_SOURCES} ${arg_SOURCES} platform/platform_win32.cpp
              platform/win32_runtime/dll_entry.cpp $<TARGET_OBJECTS:win32_runtime>)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  if(arg_FOLDER)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${arg_FOLDER}
                          ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${arg_FOLDER})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${WARNINGS} -Werror -Os -ffunction-sections -fdata-sections)
  target_link_options(${target} PRIVATE /entry:krelvashimon_dll_entry)
  target_link_libraries(${target} PRIVATE ${arg_IMPORTS})
  add_dependencies(${target} import_libraries)
endfunction()

component_dll(krelvashimon)
windows_version_details(krelvashimon krelvashimon.dll DLL "krelvashimon: an Explorer command for the quelmodrin player")

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(PE_FORMAT "pei-i386")
else()
  set(PE_FORMAT "pei-x86-64")
endif()

# size_cap(NAME VARIABLE): the most bytes the shipped file NAME may have,
# from cmake/size_caps.txt, which the scripts read too.
function(size_cap name variable)
  set(caps ${CMAKE_SOURCE_DIR}/cmake/size_caps.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${caps})
  file(STRINGS ${caps} cap REGEX "^${name}=[0-9]+$")
  if(NOT cap)
    message(FATAL_ERROR "no cap ${name}= in ${caps}")
  endif()
  string(REGEX REPLACE "^${name}=" "" cap ${cap})
  set(${variable} ${cap} PARENT_SCOPE)
endfunction()

# The shipped, 32-bit DLL is held to its size cap.
set(dll_largest)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  size_cap(dll dll_largest)
endif()
add_test(NAME dll_exports_imports_machine
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/check_dll.sh $<TARGET_FILE:krelvashimon> ${PE_FORMAT} dll ${dll_largest})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  include(${CMAKE_SOURCE_DIR}/tests/xp/xp.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/exception_paths/exception_paths.cmake)
endif()

include(${CMAKE_SOURCE_DIR}/tests/abi_host/abi_host.cmake)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_test(NAME release_archive
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/package_test.sh $<TARGET_FILE:krelvashimon>
                   $<TARGET_FILE:krelvashimon-host> $<TARGET_FILE:krelvashimon-settings>)
  add_test(NAME host_program_image
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/check_dll.sh $<TARGET_FILE:krelvashimon-host> ${PE_FORMAT} program)
  size_cap(settings_window settings_window_largest)
  add_test(NAME settings_window_image
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/check_dll.sh $<TARGET_FILE:krelvashimon-settings> ${PE_FORMAT} program
                   ${settings_window_largest})
  add_test(NAME reproducible_build COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/reproducible_build.sh)
  set_tests_properties(reproducible_build PROPERTIES TIMEOUT 1200)
  # Both write the release archive in dist/.
  set_tests_properties(release_archive reproducible_build PROPERTIES RESOURCE_LOCK release_archive)
endif()

# The host program as the player's users run it: the settings check.
windows_program(krelvashimon-host host/windows_host.cpp ${SETTINGS_CHECK_SOURCES} settings_file/system_win32.cpp
                host/host_platform_win32.cpp
                platform/platform_win32.cpp)
# Shipped, so compiled for the least size, as the settings window is.
target_compile_options(krelvashimon-host PRIVATE -Oz -ffunction-sections -fdata-sections)
windows_resources(krelvashimon-host host/host.rc host/host.manifest)
windows_version_details(krelvashimon-host krelvashimon-host.exe APP "krelvashimon settings check and set command")
windows_program(hold_file tests/tools/hold_file.cpp)
# The settings writer with each of its file-system calls failing in turn,
# all in one process (tests/settings_file/save_fault_sweep.h).
windows_program(save_fault_sweep tests/settings_file/save_fault_sweep_win32.cpp ${SETTINGS_CHECK_SOURCES}
                settings_file/system_win32.cpp host/host_platform_win32.cpp platform/platform_win32.cpp)
windows_program(window_text tests/tools/window_text.cpp)
windows_program(press_button tests/tools/press_button.cpp)
windows_program(window_fit tests/tools/window_fit.cpp)
windows_program(run_command_line tests/tools/run_command_line.cpp)
windows_program(version_dump tests/tools/version_dump.cpp)
windows_program(verify_trust tests/tools/verify_trust.cpp)

# The settings window, small and shipped: compiled for the least size, each function
# in a section of its own so that the linker keeps only what it calls.
set(SETTINGS_WINDOW_SOURCES settings_window/settings_window.cpp settings_window/form.cpp
    settings_window/warnings_pane.cpp settings_window/folder_picker.cpp settings_window/saving.cpp
    settings_window/elevated_save.cpp settings_window/words.cpp settings_window/language.cpp)
windows_program(krelvashimon-settings WINDOW ${SETTINGS_WINDOW_SOURCES} ${SETTINGS_PROGRAM_SOURCES}
                settings_file/system_win32.cpp platform/platform_win32.cpp)
# The shell headers as of Windows Vista, whose folder dialog it uses where it
# finds one; their later helpers name interfaces in a way this compiler lacks.
target_compile_options(krelvashimon-settings PRIVATE -Oz -ffunction-sections -fdata-sections
                       -D_WIN32_WINNT=0x0600 -DNTDDI_VERSION=0x06000000)
windows_resources(krelvashimon-settings settings_window/settings_window.rc settings_window/settings_window.manifest
                  settings_window/ids.h)
windows_version_details(krelvashimon-settings krelvashimon-settings.exe APP "krelvashimon settings window")

# The settings window's languages: a DLL of resources alone per language,
# languages/TAG.dll, with its strings (made from settings_window/languages/
# TAG.txt) and version details; no code, nothing imported. The pseudo-language
# (qps-ploc, every text 40 % longer) is for the screen test and is not shipped.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB language_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/settings_window/languages/*.txt)
set(LANGUAGE_TAGS)
foreach(text IN LISTS language_texts)
  get_filename_component(tag ${text} NAME_WE)
  list(APPEND LANGUAGE_TAGS ${tag})
endforeach()
set(language_dlls)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(language_machine x86)
else()
  set(language_machine x64)
endif()
set(folder ${CMAKE_BINARY_DIR}/languages)
foreach(tag IN LISTS LANGUAGE_TAGS ITEMS qps-ploc)
  set(rc ${folder}/${tag}.rc)
  if(tag STREQUAL qps-ploc)
    set(source --pseudo)
    set(source_file)
  else()
    set(source ${CMAKE_SOURCE_DIR}/settings_window/languages/${tag}.txt)
    set(source_file ${source})
  endif()
  set(file_name ${tag}.dll)
  set(internal_name ${tag})
  set(file_type 0x2)
  set(file_description "krelvashimon settings window: ${tag} texts")
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32_runtime/version.rc.in ${folder}/${tag}_version.rc @ONLY)
  add_custom_command(OUTPUT ${folder}/${tag}.dll
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/language_resources.py ${CMAKE_SOURCE_DIR}
                             ${source} ${rc}
                     COMMAND ${LLVM_RC} -C 65001 -fo ${folder}/${tag}.res -- ${rc}
                     COMMAND ${LLVM_RC} -fo ${folder}/${tag}_version.res -- ${folder}/${tag}_version.rc
                     COMMAND ${LLD_LINK} /nologo /dll /noentry /Brepro /machine:${language_machine}
                             /subsystem:windows${system_version} ${image_options_list} /out:${folder}/${tag}.dll
                             ${folder}/${tag}.res ${folder}/${tag}_version.res
                     DEPENDS ${source_file} ${CMAKE_SOURCE_DIR}/cmake/language_resources.py
                             ${CMAKE_SOURCE_DIR}/settings_file/messages.h ${CMAKE_SOURCE_DIR}/settings_window/words.h
                             ${CMAKE_SOURCE_DIR}/explorer/settings.h ${folder}/${tag}_version.rc
                     VERBATIM)
  list(APPEND language_dlls ${folder}/${tag}.dll)
endforeach()
add_custom_target(language_dlls ALL DEPENDS ${language_dlls})
# The window's table of the languages it has files for.
set(language_table ${CMAKE_BINARY_DIR}/generated/language_files.h)
add_custom_command(OUTPUT ${language_table}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/language_resources.py ${CMAKE_SOURCE_DIR}
                           --table ${language_table} ${language_texts}
                   DEPENDS ${language_texts} ${CMAKE_SOURCE_DIR}/cmake/language_resources.py
                           ${CMAKE_SOURCE_DIR}/settings_file/messages.h ${CMAKE_SOURCE_DIR}/settings_window/words.h
                           ${CMAKE_SOURCE_DIR}/explorer/settings.h
                   VERBATIM)
target_sources(krelvashimon-settings PRIVATE ${language_table})
target_include_directories(krelvashimon-settings PRIVATE ${CMAKE_BINARY_DIR}/generated)
foreach(tag IN LISTS LANGUAGE_TAGS)
  add_test(NAME language_${tag}_image
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/check_dll.sh ${CMAKE_BINARY_DIR}/languages/${tag}.dll ${PE_FORMAT}
                   language)
endforeach()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # Reads the 32-bit build beside this one too, and the installer made from it.
  add_test(NAME version_details_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/version_info_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/../win32)
  add_test(NAME signed_release_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/signing_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/../win32)
  set_tests_properties(signed_release_under_wine64 PROPERTIES TIMEOUT 1200)
  add_test(NAME settings_writer_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/settings_writer_test.sh --wine64 $<TARGET_FILE:krelvashimon-host>
                   $<TARGET_FILE:profile_dump> $<TARGET_FILE:hold_file>)
  set_tests_properties(settings_writer_under_wine64 PROPERTIES TIMEOUT 600)
  add_test(NAME save_fault_sweep_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/save_fault_sweep_wine64.sh $<TARGET_FILE:save_fault_sweep>)
  set_tests_properties(save_fault_sweep_under_wine64 PROPERTIES TIMEOUT 600)
  add_test(NAME elevated_save_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/elevated_save_test.sh --wine64 $<TARGET_FILE:krelvashimon-settings>)
  set_tests_properties(elevated_save_under_wine64 PROPERTIES TIMEOUT 600)
  add_test(NAME dll_search_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/dll_search_test.sh $<TARGET_FILE:dll_search_check>
                   ${CMAKE_BINARY_DIR}/languages/de.dll)
  set_tests_properties(dll_search_under_wine64 PROPERTIES TIMEOUT 600)
  add_test(NAME settings_check_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/settings_check_test.sh --wine64 $<TARGET_FILE:krelvashimon-host>)
  set_tests_properties(settings_check_under_wine64 PROPERTIES TIMEOUT 600)
endif()

windows_program(profile_dump tests/tools/profile_dump.cpp platform/platform_win32.cpp)
windows_program(shell_open_check tests/platform/shell_open_check.cpp platform/platform_win32.cpp)
windows_program(dll_search_check tests/platform/dll_search_check.cpp)
windows_program(code_page_dump tests/tools/code_page_dump.cpp)
windows_program(utf8_dump tests/tools/utf8_dump.cpp)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The release's 64-bit twin: the same installer script built for amd64
  # around this build's programs, so that its whole table and its pages run
  # under wine64; the 32-bit one runs its silent install once under 32-bit
  # Wine.
  set(TWIN_INSTALLER ${CMAKE_BINARY_DIR}/twin/krelvashimon-${KRELVASHIMON_VERSION}-installer.exe)
  file(GLOB installer_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/installer/*.nsh)
  add_custom_command(OUTPUT ${TWIN_INSTALLER}
                     COMMAND ${CMAKE_COMMAND} -E env KRELVASHIMON_BUILD=${CMAKE_BINARY_DIR}
                             KRELVASHIMON_DIST=${CMAKE_BINARY_DIR}/twin KRELVASHIMON_INSTALLER_TARGET=amd64-unicode
                             bash ${CMAKE_SOURCE_DIR}/scripts/package
                     DEPENDS krelvashimon krelvashimon-host krelvashimon-settings language_dlls ${language_dlls}
                             icon ${KRELVASHIMON_ICON}
                             ${CMAKE_SOURCE_DIR}/installer/krelvashimon.nsi ${installer_texts}
                             ${CMAKE_SOURCE_DIR}/scripts/package ${CMAKE_SOURCE_DIR}/package/README.txt
                             ${CMAKE_SOURCE_DIR}/package/krelvashimon.ini
                     VERBATIM)
  add_custom_target(twin_installer ALL DEPENDS ${TWIN_INSTALLER})
  add_test(NAME installer_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/installer_test.sh --wine64 ${TWIN_INSTALLER} $<TARGET_FILE:krelvashimon>
                   $<TARGET_FILE:abi_host> $<TARGET_FILE:hold_file> $<TARGET_FILE:run_command_line>
                   "amd64 build of the installer under wine64")
  set_tests_properties(installer_under_wine64 PROPERTIES TIMEOUT 1800)
  # The installer's account decisions, built around a command line, for
  # accounts that Wine cannot run as.
  set(ACCOUNT_CHECKS ${CMAKE_BINARY_DIR}/account_checks.exe)
  add_custom_command(OUTPUT ${ACCOUNT_CHECKS}
                     COMMAND makensis -WX -V2 -NOCD "-XTarget amd64-unicode"
                             -DINSTALLER=${CMAKE_SOURCE_DIR}/installer -DOUTFILE=${ACCOUNT_CHECKS}
                             ${CMAKE_SOURCE_DIR}/tests/tools/account_checks.nsi
                     DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/account_checks.nsi ${CMAKE_SOURCE_DIR}/installer/accounts.nsh
                     VERBATIM)
  add_custom_target(account_checks ALL DEPENDS ${ACCOUNT_CHECKS})
  add_test(NAME account_checks_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/account_checks_test.sh ${ACCOUNT_CHECKS})
  set_tests_properties(account_checks_under_wine64 PROPERTIES TIMEOUT 600)
  # The installer's rule for whose folder it is, over owners and access
  # lists that Wine cannot give a folder.
  set(FOLDER_RIGHTS_TABLE ${CMAKE_BINARY_DIR}/folder_rights_table.exe)
  add_custom_command(OUTPUT ${FOLDER_RIGHTS_TABLE}
                     COMMAND makensis -WX -V2 -NOCD "-XTarget amd64-unicode" -DOUTFILE=${FOLDER_RIGHTS_TABLE}
                             ${CMAKE_SOURCE_DIR}/tests/installer/folder_rights_table.nsi
                     DEPENDS ${CMAKE_SOURCE_DIR}/tests/installer/folder_rights_table.nsi
                             ${CMAKE_SOURCE_DIR}/installer/folder_rights.nsh
                     VERBATIM)
  add_custom_target(folder_rights_table ALL DEPENDS ${FOLDER_RIGHTS_TABLE})
  add_test(NAME installer_folder_rights_under_wine64
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/suites/installer_folder_rights_test.sh ${FOLDER_RIGHTS_TABLE})
  set_tests_properties(installer_folder_rights_under_wine64 PROPERTIES TIMEOUT 300)
  # The screen test in four parts side by side: each waits mostly on Wine
  # drawing its windows, so together they take about as long as the longest.
  set(screen_tests
      "screen_64bit_explorer_menu_and_settings_window=explorer menu menu-steps settings settings-steps"
      "screen_64bit_settings_window_in_every_language=languages"
      "screen_64bit_installer_pages=installer"
      "screen_64bit_settings_window_scaled_and_high_contrast=scales")
  foreach(screen_test IN LISTS screen_tests)
    string(REPLACE "=" ";" screen_test "${screen_test}")
    list(GET screen_test 0 name)
    list(GET screen_test 1 parts)
    add_test(NAME ${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows-screen ${CMAKE_BINARY_DIR}/../screens ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800 ENVIRONMENT "SCREEN_PARTS=${parts}" COST 250)
  endforeach()
endif()

# The longest tests start first, so that none of them is left to run alone
# at the end; CTest has no measured times yet on a machine's first run.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set_tests_properties(installer_under_wine64 PROPERTIES COST 300)
  set_tests_properties(signed_release_under_wine64 PROPERTIES COST 200)
  set_tests_properties(settings_writer_under_wine64 PROPERTIES COST 150)
else()
  set_tests_properties(reproducible_build PROPERTIES COST 200)
endif()
