# The real program on GTK 3 + WebKitGTK 4.1 + X11. Only src/shell/gtk/ sees these headers;
# they come in as SYSTEM includes through the IMPORTED targets.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

option(TOLVANE_GTK_SHARED_WEB_PROCESS
       "Create later windows as related views of the first (one web process)" OFF)

file(GLOB _gtk_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shell/gtk/*.cpp)
# Until the capture page's file table is built, a minimal page goes through the same path.
get_target_property(_assets_type tolvane_assets TYPE)
if(_assets_type STREQUAL "INTERFACE_LIBRARY")
  list(APPEND _gtk_srcs ${PROJECT_SOURCE_DIR}/src/shell/gtk/fallback/serve_asset_fallback.cpp)
endif()
add_library(tolvane_gtk STATIC ${_gtk_srcs})
target_include_directories(tolvane_gtk PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(tolvane_gtk PUBLIC tolvane_bridge tolvane_shell_core tolvane_config
  PkgConfig::WEBKITGTK PkgConfig::GTK3 PkgConfig::X11)
if(TOLVANE_GTK_SHARED_WEB_PROCESS)
  target_compile_definitions(tolvane_gtk PRIVATE TOLVANE_GTK_SHARED_WEB_PROCESS)
endif()

add_executable(tolvane ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(tolvane PRIVATE tolvane_gtk tolvane_bridge tolvane_program)
set_target_properties(tolvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
install(TARGETS tolvane RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tolvane.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/icons/icon.png
        DESTINATION share/icons/hicolor/512x512/apps RENAME tolvane.png OPTIONAL)
