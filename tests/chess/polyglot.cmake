# Tests of the Polyglot opening-book reader.
add_executable(polyglot_tests polyglot_test.cpp)
target_link_libraries(polyglot_tests PRIVATE chess GTest::gtest_main)
gtest_discover_tests(polyglot_tests)
