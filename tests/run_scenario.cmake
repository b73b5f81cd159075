# Runs one scenario: `brindle sim` on NAME.sim with a fresh data folder, then compares its
# standard output with NAME.out line by line. The exit status must be 1 when the expected
# output holds an `error:` line, else 0.
# RUNNER, when given, starts BRINDLE (node for the browser build's brindle-sim.js).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REGEX REPLACE "\\.sim$" ".out" EXPECTED_FILE "${SCRIPT}")
if(NOT EXISTS "${EXPECTED_FILE}")
  message(FATAL_ERROR "missing expected output ${EXPECTED_FILE}")
endif()
execute_process(
  COMMAND ${RUNNER} "${BRINDLE}" sim --data-dir "${WORK}/data" --seed 1 --script "${SCRIPT}"
  OUTPUT_FILE "${WORK}/actual.out"
  ERROR_FILE "${WORK}/stderr.txt"
  RESULT_VARIABLE rc)
file(READ "${WORK}/actual.out" actual)
file(READ "${EXPECTED_FILE}" expected)
set(want_rc 0)
if(expected MATCHES "(^|\n)error:")
  set(want_rc 1)
endif()
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u "${EXPECTED_FILE}" "${WORK}/actual.out" OUTPUT_VARIABLE d)
  file(READ "${WORK}/stderr.txt" err)
  message(FATAL_ERROR "output differs from ${EXPECTED_FILE}:\n${d}\nstandard error:\n${err}")
endif()
if(NOT rc EQUAL want_rc)
  file(READ "${WORK}/stderr.txt" err)
  message(FATAL_ERROR "exit status ${rc}, expected ${want_rc}\nstandard error:\n${err}")
endif()
