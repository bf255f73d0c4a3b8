# The libFuzzer targets (tests/fuzz) are built only on request and only with clang. Every library they use is
# then built with the fuzzer's coverage and with AddressSanitizer and UndefinedBehaviorSanitizer, so that the
# fuzzer sees into the code it drives and a fault anywhere in it stops the run.
option(VARNIKA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VARNIKA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VARNIKA_FUZZ needs clang: configure with CXX=clang++")
  endif()
  # The shared warning list carries a g++-only switch that clang would otherwise turn into an error.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -Wno-unknown-warning-option)
  add_link_options(-fsanitize=address,undefined)
endif()

# One libFuzzer target: the sources given, linked with what they need.
function(varnika_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ${F_DEFINITIONS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  varnika_warnings(${name})
endfunction()
