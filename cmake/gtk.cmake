# The real program on GTK 3 + WebKitGTK 4.1 + X11. Only src/shell/gtk/ sees these headers;
# they come in as SYSTEM includes through the IMPORTED targets.
#
# The GTK shell is a module that the executable loads after the single-instance check, so a
# second launch hands over without mapping GTK and WebKit. The module resolves the program's
# own symbols against the executable, which therefore exports them and holds every object of
# the libraries the module calls into.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(WEBKITGTK_WEB_PROCESS REQUIRED IMPORTED_TARGET webkit2gtk-web-extension-4.1)

option(TOLVANE_GTK_SHARED_WEB_PROCESS
       "Create later windows as related views of the first (one web process)" ON)

file(GLOB _gtk_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shell/gtk/*.cpp)
add_library(tolvane_gtk_shell MODULE ${_gtk_srcs})
# Its own headers, also for the launcher and the key-table test.
add_library(tolvane_gtk_headers INTERFACE)
tolvane_module_headers(tolvane_gtk_shell ${PROJECT_SOURCE_DIR}/src/shell/gtk _gtk_include)
target_include_directories(tolvane_gtk_headers INTERFACE ${_gtk_include})
# The modules the GTK shell uses (tools/check_layers.py reads this list too). It sees their
# headers without linking them: the executable holds their objects, every library of their
# closure whole.
set(TOLVANE_GTK_USES tolvane_bridge tolvane_shell_core tolvane_config tolvane_assets tolvane_url
  tolvane_support tolvane_build_settings)
tolvane_include_closure(_gtk_uses ${TOLVANE_GTK_USES})
target_include_directories(tolvane_gtk_shell PRIVATE ${_gtk_include} ${_gtk_uses})
target_link_libraries(tolvane_gtk_shell PRIVATE PkgConfig::WEBKITGTK PkgConfig::GTK3 PkgConfig::X11
  nlohmann_json::nlohmann_json)
set_target_properties(tolvane_gtk_shell PROPERTIES PREFIX "lib" OUTPUT_NAME tolvane_gtk_shell
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
if(TOLVANE_GTK_SHARED_WEB_PROCESS)
  target_compile_definitions(tolvane_gtk_shell PRIVATE TOLVANE_GTK_SHARED_WEB_PROCESS)
endif()

# The module WebKit loads into the web process, in web-process/ beside the shell module, where
# the shell points WebKit to it (it finds the folder from its own module's real path).
add_library(tolvane_web_process MODULE ${PROJECT_SOURCE_DIR}/src/shell/gtk/web_process/trim.cpp)
target_link_libraries(tolvane_web_process PRIVATE PkgConfig::WEBKITGTK_WEB_PROCESS)
set_target_properties(tolvane_web_process PROPERTIES PREFIX "lib" OUTPUT_NAME tolvane_web_process
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/web-process)
add_dependencies(tolvane_gtk_shell tolvane_web_process)

# The program's executable from the libraries and one build-settings unit, given as a source
# of its own so that the end-to-end copy links the same libraries with other settings. The
# settings library is left out of the whole archives: its object would define them twice.
tolvane_link_closure(_whole ${TOLVANE_GTK_USES})
list(REMOVE_ITEM _whole tolvane_build_settings)
function(tolvane_program_executable name settings_cpp out_dir)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/src/main.cpp
    ${PROJECT_SOURCE_DIR}/src/shell/gtk/launcher/backend.cpp ${settings_cpp})
  set(whole_files)
  foreach(lib ${_whole})
    list(APPEND whole_files $<TARGET_FILE:${lib}>)
  endforeach()
  add_dependencies(${name} ${_whole} tolvane_gtk_shell)
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${whole_files} -Wl,--no-whole-archive
    tolvane_program tolvane_gtk_headers ${CMAKE_DL_LIBS})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON OUTPUT_NAME tolvane
    RUNTIME_OUTPUT_DIRECTORY ${out_dir})
endfunction()

tolvane_program_executable(tolvane ${PROJECT_BINARY_DIR}/generated/build_settings.cpp
  ${PROJECT_BINARY_DIR})

# The end-to-end tests' copy, in e2e/ beside a link to the same shell module.
if(TOLVANE_TESTS)
  tolvane_program_executable(tolvane_e2e ${PROJECT_BINARY_DIR}/generated/e2e/build_settings.cpp
    ${PROJECT_BINARY_DIR}/e2e)
  add_custom_command(TARGET tolvane_e2e POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:tolvane_gtk_shell>
            ${PROJECT_BINARY_DIR}/e2e/$<TARGET_FILE_NAME:tolvane_gtk_shell>
    VERBATIM)
endif()

install(TARGETS tolvane RUNTIME DESTINATION bin)
install(TARGETS tolvane_gtk_shell LIBRARY DESTINATION lib/tolvane)
install(TARGETS tolvane_web_process LIBRARY DESTINATION lib/tolvane/web-process)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tolvane.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/icons/icon.png
        DESTINATION share/icons/hicolor/512x512/apps RENAME tolvane.png OPTIONAL)
