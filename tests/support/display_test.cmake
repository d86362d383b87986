# add_display_test(NAME COMMAND [ARGUMENT...]): a test that runs its command
# on an X server of its own (with_xvfb.sh). Where the system refuses the
# server, with_xvfb.sh says why and exits 77, and the test is skipped.
function(add_display_test name)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with_xvfb.sh ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
