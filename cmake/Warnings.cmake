# Our own code builds with every common warning turned into an error, on GCC (MinGW-w64's as well) and Clang.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  message(FATAL_ERROR "The warning flags are written for GCC and Clang; ${CMAKE_CXX_COMPILER_ID} is neither")
endif()

function(varnika_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    # g++ 12 reports false overlaps inside std::string at -O2 (GCC bug 105329); Clang has no such warning.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    # MinGW-w64's object files, like Windows' own, hold at most 32767 sections unless told otherwise, and
    # template-heavy test files go past that.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<PLATFORM_ID:Windows>>:-Wa,-mbig-obj>)
endfunction()
