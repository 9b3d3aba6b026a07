# The capture page's files compiled into the program (placeholder until the page build
# generates the table).
tolvane_module(tolvane_assets ${PROJECT_SOURCE_DIR}/src/assets DEPS tolvane_support PkgConfig::BROTLI)
