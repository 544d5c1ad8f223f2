# The terminal stays quiet: a default run puts only warnings and errors on standard error while the
# debug lines go to log.txt; --verbose puts the debug lines on standard error too.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

# A run that logs debug lines (push set-up, the video network) and a warning (a refused second tap).
set(script "settle\nexpect scene TitleScene\ntap @OnClickStart\nframes 2\ntap @OnClickStart\nsettle\n")

run_game(rc out err SCRIPT "${script}")
expect_equal("default run" "${rc}" 0)
file(READ ${WORK}/data/log.txt log)
expect_match("the debug line in log.txt" "${log}" "push notifications: set up\n")
expect_match("the video network's debug line in log.txt" "${log}" "Tester VideoStart\n")
string(REGEX REPLACE "\n$" "" err_lines "${err}")
if(NOT err_lines STREQUAL "")
  string(REPLACE "\n" ";" err_lines "${err_lines}")
  foreach(line ${err_lines})
    if(NOT line MATCHES "^\\[(warning|error)\\] ")
      message(FATAL_ERROR "a line on standard error that is neither a warning nor an error: ${line}")
    endif()
  endforeach()
endif()
if(err MATCHES "push notifications|Tester")
  message(FATAL_ERROR "debug lines on standard error by default: ${err}")
endif()

file(REMOVE_RECURSE ${WORK}/data)
run_game(rc out err SCRIPT "${script}" ARGS --verbose)
expect_equal("verbose run" "${rc}" 0)
expect_match("the debug line on standard error with --verbose" "${err}" "push notifications: set up\n")
expect_match("the video network's debug line with --verbose" "${err}" "Tester VideoStart\n")

# A failing script prints its failure line whether or not the run is verbose.
foreach(args "" "--verbose")
  file(REMOVE_RECURSE ${WORK}/data)
  run_game(rc out err SCRIPT "settle\nexpect scene Nope\n" ARGS ${args})
  expect_equal("failing script ${args}" "${rc}" 1)
  expect_match("its failure line ${args}" "${err}" "script.txt:2: expected scene Nope, got TitleScene\n")
endforeach()
