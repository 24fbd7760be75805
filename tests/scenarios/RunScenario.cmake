# Runs one scenario script on the headless game:
#   cmake -DAPP=minimart -DSCRIPT=x.mmscript -DDATA_DIR=dir [-DCOPY_FROM=dir] [-DEXPECT_EXIT=1]
#         [-DEXPECT_OUTPUT=regex] -P RunScenario.cmake
# The data folder is made fresh, or as a copy of COPY_FROM (a second start on the folder an earlier scenario
# left). The test passes when the game exits with EXPECT_EXIT (0 by default) and, when given, its output
# matches EXPECT_OUTPUT.

foreach(var APP SCRIPT DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScenario: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED EXPECT_EXIT)
  set(EXPECT_EXIT 0)
endif()

file(REMOVE_RECURSE "${DATA_DIR}")
if(DEFINED COPY_FROM AND NOT COPY_FROM STREQUAL "")
  if(NOT IS_DIRECTORY "${COPY_FROM}")
    message(FATAL_ERROR "RunScenario: ${COPY_FROM} does not exist; run the scenario it comes from first")
  endif()
  file(COPY "${COPY_FROM}/" DESTINATION "${DATA_DIR}")
else()
  file(MAKE_DIRECTORY "${DATA_DIR}")
endif()

execute_process(
  COMMAND "${APP}" --headless --seed 1 --script "${SCRIPT}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
if(NOT err STREQUAL "")
  message("stderr:\n${err}")
endif()
if(NOT exit_code STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "RunScenario: ${SCRIPT} exited with ${exit_code}, expected ${EXPECT_EXIT}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "RunScenario: the output of ${SCRIPT} does not match '${EXPECT_OUTPUT}'")
endif()
