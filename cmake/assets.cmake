# The capture page's files compiled into the program: the page is built with Vite into the
# build folder, then tools/gen_assets.py turns it into a Brotli-compressed lookup table.
# Any change under desktop/ rebuilds both.
find_program(TOLVANE_NODE node)
find_program(TOLVANE_NPM npm)
if(NOT TOLVANE_NODE OR NOT TOLVANE_NPM)
  message(FATAL_ERROR "node and npm are needed to build the capture page (desktop/); "
                      "install them (tools/install-deps.sh) and configure again")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(_desktop ${PROJECT_SOURCE_DIR}/desktop)
if(NOT EXISTS ${_desktop}/node_modules/.package-lock.json)
  message(STATUS "Installing the capture page's npm packages")
  execute_process(COMMAND ${TOLVANE_NPM} ci --no-audit --no-fund --loglevel=error
                  WORKING_DIRECTORY ${_desktop} RESULT_VARIABLE _npm_rc)
  if(NOT _npm_rc EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${_desktop}")
  endif()
endif()

file(GLOB_RECURSE _page_inputs CONFIGURE_DEPENDS
     ${_desktop}/src/* ${_desktop}/locales/* ${_desktop}/public/*)
list(APPEND _page_inputs ${_desktop}/index.html ${_desktop}/vite.config.ts
     ${_desktop}/package.json ${_desktop}/package-lock.json ${_desktop}/tsconfig.json)

set(_page_out ${PROJECT_BINARY_DIR}/page)
set(_table_cpp ${PROJECT_BINARY_DIR}/generated/asset_table_data.cpp)
set(_hashes ${PROJECT_BINARY_DIR}/generated/asset_script_hashes.txt)
add_custom_command(
  OUTPUT ${_table_cpp} ${_hashes}
  COMMAND ${CMAKE_COMMAND} -E env
          TOLVANE_PAGE_OUT=${_page_out}
          TOLVANE_PAGE_CACHE=${PROJECT_BINARY_DIR}/page-cache
          VITE_ANALYTICS_KEY=${TOLVANE_ANALYTICS_KEY}
          VITE_ANALYTICS_HOST=${TOLVANE_ANALYTICS_HOST}
          VITE_ANALYTICS_UI_HOST=${TOLVANE_ANALYTICS_UI_HOST}
          ${TOLVANE_NPM} run --silent build -- --logLevel warn
  # The recogniser's own entry is there for the browser tests and the benchmark; the page
  # itself loads the chunk that entry re-exports, so the entry is not embedded.
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_assets.py
          --dist ${_page_out} --out ${_table_cpp} --hashes ${_hashes}
          --leave-out "assets/recognizer-*.js"
  WORKING_DIRECTORY ${_desktop}
  DEPENDS ${_page_inputs} ${PROJECT_SOURCE_DIR}/tools/gen_assets.py
  COMMENT "Building the capture page and its asset table"
  VERBATIM)

tolvane_module(tolvane_assets ${PROJECT_SOURCE_DIR}/src/assets DEPS tolvane_support
  PRIVATE PkgConfig::BROTLI)
target_sources(tolvane_assets PRIVATE ${_table_cpp})
# Each file is one literal; gcc and clang take literals far beyond the 64 KiB the standard
# requires of every compiler, and clang's -Wpedantic would flag each one.
set_source_files_properties(${_table_cpp} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
set(TOLVANE_ASSET_HASHES_FILE ${_hashes} CACHE INTERNAL "Script hashes written beside the table")
