# Build settings: compiled in, never read at run time.
set(TOLVANE_PLANNER_ORIGIN "https://tolvane.app" CACHE STRING "Origin of the hosted planner")
set(TOLVANE_BILLING_HOSTS "checkout.billing.example;portal.billing.example;pay.billing.example"
    CACHE STRING "The three allowed billing hosts: checkout, customer portal, one-click checkout")
set(TOLVANE_ANALYTICS_DOMAIN "analytics.example" CACHE STRING "Analytics service domain (policy)")
set(TOLVANE_ANALYTICS_KEY "" CACHE STRING "Analytics project key (empty: no analytics)")
set(TOLVANE_ANALYTICS_HOST "" CACHE STRING "Analytics ingestion address (empty: no analytics)")
set(TOLVANE_ANALYTICS_UI_HOST "" CACHE STRING "Analytics application (user-interface) address")
if(APPLE)
  set(_opener "/usr/bin/open")
else()
  set(_opener "xdg-open")
endif()
set(TOLVANE_OPENER "${_opener}" CACHE STRING "System opener program")

# Conformance data kept in the repository (wpt/, jsontestsuite/); a missing file fails its suite.
set(TOLVANE_TESTDATA_DIR "${PROJECT_SOURCE_DIR}/tests/data")
list(LENGTH TOLVANE_BILLING_HOSTS _n)
if(NOT _n EQUAL 3)
  message(FATAL_ERROR "TOLVANE_BILLING_HOSTS must name exactly three hosts")
endif()
list(GET TOLVANE_BILLING_HOSTS 0 TOLVANE_BILLING_HOST_1)
list(GET TOLVANE_BILLING_HOSTS 1 TOLVANE_BILLING_HOST_2)
list(GET TOLVANE_BILLING_HOSTS 2 TOLVANE_BILLING_HOST_3)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${PROJECT_BINARY_DIR}/generated/build_settings.h @ONLY)
set(S_PLANNER_ORIGIN "${TOLVANE_PLANNER_ORIGIN}")
set(S_OPENER "${TOLVANE_OPENER}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.cpp.in
               ${PROJECT_BINARY_DIR}/generated/build_settings.cpp @ONLY)

# The end-to-end tests' copy of the program differs only here: the planner is their stub on
# loopback and the opener records what it is given.
set(TOLVANE_E2E_PORT 47811 CACHE STRING "Loopback port of the end-to-end tests' planner stub")
set(S_PLANNER_ORIGIN "http://127.0.0.1:${TOLVANE_E2E_PORT}")
set(S_OPENER "${PROJECT_SOURCE_DIR}/tests/e2e/record-opener.sh")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.cpp.in
               ${PROJECT_BINARY_DIR}/generated/e2e/build_settings.cpp @ONLY)
