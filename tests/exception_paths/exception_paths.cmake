# The table of exception paths, built twice: unwinding through the module's
# own __CxxFrameHandler3 (the run-time every 32-bit module here has), and
# through msvcrt's, which the run-time pieces without frame_handler.cpp leave
# to the import library. tests/abi_host/run_wine32.sh runs both.
add_library(win32_runtime_msvcrt_frames OBJECT platform/win32_runtime/runtime.cpp
            platform/win32_runtime/security.cpp platform/win32_runtime/load_config.cpp)
target_include_directories(win32_runtime_msvcrt_frames PUBLIC ${CMAKE_SOURCE_DIR})
windows_program(exception_paths tests/exception_paths/exception_paths.cpp)
windows_program(exception_paths_msvcrt RUNTIME win32_runtime_msvcrt_frames tests/exception_paths/exception_paths.cpp)
