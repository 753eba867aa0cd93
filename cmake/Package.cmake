# The Debian package's test. It builds the package from scratch (minutes), so it carries the label
# "package": ./test.sh runs it on its own after the other tests and leaves it out of the
# sanitizer run.
if(BUILD_TESTING)
  add_test(NAME DebianPackage
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_package.sh
                   ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_VERSION} ${VISTREL_APP_ID})
  set_tests_properties(DebianPackage PROPERTIES LABELS package TIMEOUT 3600)
endif()
