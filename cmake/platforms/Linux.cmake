# Linux: Qt's windows and loop (on X11, under a screensaver daemon, on Wayland), SDL's sound, and POSIX for what
# the core leaves to the system. Everything that differs by system is chosen here and in Windows.cmake.

# platform/<back end> folders, built after the core.
set(VARNIKA_BACK_ENDS posix qt sdl)
# start/<folder>: the program's entry, which assembles the back ends and hands over to runProgram.
set(VARNIKA_START linux)
# What else the system's build makes: the desktop files and the package, the picture and sound generators and
# varnika_render, the benchmarks.
set(VARNIKA_BUILT_BESIDE packaging tools bench)
# tests/<folder>, after the tests of the core, the engine and the settings file.
set(VARNIKA_TEST_FOLDERS posix qt app windows artwork sound fuzz packaging)
# tests/support/<folder>: the test support's few calls to the system.
set(VARNIKA_TEST_SUPPORT posix)
# The tests run as they are.
set(VARNIKA_TEST_ENV "")

# Hardened as Debian builds its packages; not under the fuzzer, whose sanitizer checks the same calls, and better.
if(NOT VARNIKA_FUZZ)
  include(${CMAKE_CURRENT_LIST_DIR}/../Hardening.cmake)
endif()

# What the system asks of the executable beyond the start's own.
function(varnika_platform_program target)
endfunction()
