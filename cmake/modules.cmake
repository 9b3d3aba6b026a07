# One static library per source folder, so a half-done folder never breaks the build of
# another. A folder without sources yet becomes an interface library.
function(tolvane_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# A test program per test folder: tests/<dir>/*_test.cpp linked with gtest_main.
function(tolvane_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*_fixture.cpp)
  if(srcs)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
      TOLVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TOLVANE_TESTDATA_DIR="${TOLVANE_TESTDATA_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_property(GLOBAL APPEND PROPERTY TOLVANE_TEST_PROGRAMS ${name})
  endif()
endfunction()
