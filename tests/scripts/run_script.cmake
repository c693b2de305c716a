# Runs one automation script headless and checks its exit code: 0, or the
# code named on a first line "# expect-exit N".
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(expected 0)
if(first MATCHES "^# expect-exit ([0-9]+)")
  set(expected ${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${PROGRAM} --headless --script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code STREQUAL "${expected}")
  message("${err}")
  message(FATAL_ERROR "exit code ${code}, expected ${expected}")
endif()
