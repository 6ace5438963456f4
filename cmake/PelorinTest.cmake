# pelorin_add_gtest(NAME SOURCES src... LIBS lib... LABELS label...)
# One GoogleTest executable; every test in it is registered with ctest and carries the
# labels. Labels pick what runs where: "unit" also runs under AddressSanitizer,
# "threads" also under ThreadSanitizer; "cups" needs the private print scheduler,
# "xvfb" a virtual display.
include(GoogleTest)
function(pelorin_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT;FIXTURES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  # Each property value is one list element: its own ';' must survive the expansion.
  string(REPLACE ";" "\\;" labels "${T_LABELS}")
  string(REPLACE ";" "\\;" environment "${T_ENVIRONMENT}")
  string(REPLACE ";" "\\;" fixtures "${T_FIXTURES}")
  set(props LABELS "${labels}")
  if(T_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${environment}")
  endif()
  if(T_FIXTURES)
    list(APPEND props FIXTURES_REQUIRED "${fixtures}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
