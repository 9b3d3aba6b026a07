# The real program on GTK 3 + WebKitGTK + X11.
add_executable(tolvane ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(tolvane PRIVATE tolvane_program)
install(TARGETS tolvane RUNTIME DESTINATION bin)
