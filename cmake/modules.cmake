# One static library per source folder, so a half-done folder never breaks the build of
# another.
#
#   tolvane_module(<name> <folder> [DEPS <target>...] [PRIVATE <target>...] [EXCLUDE <regex>...])
#
# DEPS are the modules (and packages) whose headers the module's own headers use; PRIVATE
# the ones only its sources use. A module sees no header but its own and those of what it
# depends on: its include folder build/include/<name>/ holds a link for each header of the
# folder under the folder's path (build/include/tolvane_store/store/store.h ->
# src/store/store.h), so "store/store.h" keeps its spelling, and a folder inside it that is
# a module of its own (support/json) is not reached through its parent. Headers in the
# folder's detail/ are the module's own: only the module and whoever links <name>_detail
# (its tests, the benchmarks) see them.
function(tolvane_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  tolvane_module_headers(${name} ${dir} include)
  target_include_directories(${name} PUBLIC ${include})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE})
  get_filename_component(abs ${dir} ABSOLUTE)
  if(IS_DIRECTORY ${abs}/detail)
    tolvane_module_headers(${name}_detail ${abs}/detail detail_include)
    add_library(${name}_detail INTERFACE)
    target_include_directories(${name}_detail INTERFACE ${detail_include})
    target_link_libraries(${name} PRIVATE ${name}_detail)
  endif()
endfunction()

# Fills build/include/<name>/ with links to the headers directly in <folder> and returns the
# folder in <out>. Built anew at every configure, so a moved header leaves no link behind.
function(tolvane_module_headers name dir out)
  get_filename_component(abs ${dir} ABSOLUTE)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${abs})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${rel})
  file(GLOB headers CONFIGURE_DEPENDS ${abs}/*.h)
  foreach(header ${headers})
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${rel}/${file} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The program's targets among <target>... and everything they link, in <out>.
function(tolvane_target_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo t)
    # A private dependency shows as $<LINK_ONLY:target>: it is linked all the same.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  list(FILTER seen INCLUDE REGEX "^tolvane_")
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The static libraries of the program that <target>... link, for an executable that must
# hold every object of them (the GTK shell module resolves its symbols against it).
function(tolvane_link_closure out)
  tolvane_target_closure(seen ${ARGN})
  set(libs)
  foreach(t ${seen})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libs ${t})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# The include folders of <target>... and of everything they depend on, for code that uses
# their headers without linking them (the GTK shell module, which takes the program's
# symbols from the executable that loads it).
function(tolvane_include_closure out)
  tolvane_target_closure(seen ${ARGN})
  set(dirs)
  foreach(t ${seen})
    if(t MATCHES "^tolvane_")
      list(APPEND dirs $<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# A test program per test folder: tests/<dir>/*_test.cpp linked with gtest_main. Its
# includes are those of the modules in DEPS, plus tests/ for the shared helpers.
# THREADED marks a program with tests that start or use a second thread: ThreadSanitizer
# builds and runs those programs whole (threaded_programs.txt, label "threads").
function(tolvane_tests name dir)
  cmake_parse_arguments(T "THREADED" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*_fixture.cpp)
  if(srcs)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    # The test sources are drivers: unoptimised, whatever the modules they test are built with.
    target_compile_options(${name} PRIVATE -O0)
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
      target_compile_options(${name} PRIVATE -g1)
    endif()
    target_compile_definitions(${name} PRIVATE
      TOLVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TOLVANE_TESTDATA_DIR="${TOLVANE_TESTDATA_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_property(GLOBAL APPEND PROPERTY TOLVANE_TEST_PROGRAMS ${name})
    if(T_THREADED)
      set_tests_properties(${name} PROPERTIES LABELS threads)
      set_property(GLOBAL APPEND PROPERTY TOLVANE_THREADED_PROGRAMS ${name})
    endif()
  endif()
endfunction()
