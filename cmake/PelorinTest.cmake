# pelorin_add_gtest(NAME SOURCES src... LIBS lib... LABELS label...)
# One GoogleTest executable; every test in it (found in its sources) is registered
# with ctest and carries the labels. Labels pick what runs where: "unit" also runs under AddressSanitizer,
# "threads" also under ThreadSanitizer; "cups" needs the private print scheduler,
# "xvfb" a virtual display.
include(GoogleTest)
function(pelorin_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT;FIXTURES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  # The tests are found in the sources, so properties can be set on them directly.
  gtest_add_tests(TARGET ${name} SOURCES ${T_SOURCES} TEST_LIST tests)
  set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
  if(T_ENVIRONMENT)
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_FIXTURES)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()
