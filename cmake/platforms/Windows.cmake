# Windows (cross-built with MinGW-w64, see cmake/mingw-w64-x86_64.cmake): GDI windows and the message loop, the
# multimedia command interface for the sound, and the Windows API for what the core leaves to the system. The
# program is the screensaver varnika.scr. Everything that differs by system is chosen here and in Linux.cmake.

set(VARNIKA_BACK_ENDS winapi win32 mci)
set(VARNIKA_START windows)
# The benchmark's floor program for Windows.
set(VARNIKA_BUILT_BESIDE bench/win32)
set(VARNIKA_TEST_FOLDERS winapi win32 mci)
set(VARNIKA_TEST_SUPPORT windows)

# Tests of a cross build run under its emulator; Wine keeps quiet and keeps its prefix in the build folder, and
# black-box tests of varnika.scr run under it on virtual displays.
set(VARNIKA_TEST_ENV "")
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
  set(VARNIKA_TEST_ENV "WINEDEBUG=-all;WINEPREFIX=${CMAKE_BINARY_DIR}/wine")
  list(APPEND VARNIKA_TEST_FOLDERS wine)
endif()

function(varnika_platform_program target)
  # Windows finds a screensaver by its suffix.
  set_target_properties(${target} PROPERTIES SUFFIX .scr)
  # Sections on page boundaries in the file let the loader map the image instead of reading all of it in: only
  # the code and pictures touched become resident.
  target_link_options(${target} PRIVATE -Wl,--file-alignment,4096)
endfunction()
