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
