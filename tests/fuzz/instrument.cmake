# Included before any library is defined when ZUNT_FUZZ is on: every object
# the fuzz targets link carries libFuzzer's coverage hooks and the
# sanitizers, so a separate build folder is needed.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZUNT_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
# The targets themselves add -fsanitize=fuzzer at link time for main().
set(zunt_fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${zunt_fuzz_flags} -g)
add_link_options(${zunt_fuzz_flags})
