# GoogleTest programs as ctest tests.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # Each test program runs whole under the emulator (wine): listing its tests one
  # by one would start the emulator once for every test.
  function(gtest_discover_tests target)
    cmake_parse_arguments(arg "" "TEST_PREFIX" "PROPERTIES" ${ARGN})
    add_test(NAME ${arg_TEST_PREFIX}${target} COMMAND ${target})
    if(arg_PROPERTIES)
      set_tests_properties(${arg_TEST_PREFIX}${target} PROPERTIES ${arg_PROPERTIES})
    endif()
  endfunction()
endif()
