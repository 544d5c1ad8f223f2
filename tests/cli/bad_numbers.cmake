# Numbers a script line cannot use (too big for their type, out of their argument's range, negative
# where not allowed, not finite) make the script malformed: exit 2, one message per line, no abort.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(bad_lines
  "frames 99999999999999999999"
  "frames -1"
  "frames 1.5"
  "frames 5184001"
  "frames nan"
  "wait -1"
  "wait nan"
  "wait inf"
  "wait 1e39"
  "wait 0x10"
  "tapat 1e39 0"
  "tapat 0 -1e39"
  "tapat 1e999 0"
  "tapat nan 0"
  "tapat 0 inf"
  "set key X 99999999999"
  "set key X -99999999999"
  "set key X 99999999999999999999"
  "expect key X 99999999999"
  "expect room 99999999999"
  "expect room -1"
  "expect room 7"
  "expect apple 0"
  "expect apple 99999999999"
  "expect no apple 11"
  "give 0"
  "give 17"
  "give 99999999999"
  "bag 0"
  "bag 99999999999"
  "expect bag 1 2 3 4 5 99999999999"
  "expect bag -1 0 0 0 0 0"
  "expect selected 17"
  "expect selected 99999999999999999999"
  "set room 0"
  "set room 99999999999"
  "set time -1"
  "set time 1e39"
  "set time nan"
  "expect time inf"
  "expect time 99999999999"
)

# All in one script: each line is reported on its own, and an abort on any of them would show as
# another exit code.
set(script "")
foreach(line IN LISTS bad_lines)
  string(APPEND script "${line}\n")
endforeach()
run_game(rc out err SCRIPT "${script}")
expect_equal("a script of bad numbers" "${rc}" 2)
set(number 0)
foreach(line IN LISTS bad_lines)
  math(EXPR number "${number} + 1")
  expect_match("the message for \"${line}\"" "${err}" "script\\.txt:${number}: [a-z ]+: needs [^\n]+, got ")
endforeach()
string(REGEX MATCHALL "script\\.txt:[0-9]+:" reported "${err}")
list(LENGTH reported reported_count)
list(LENGTH bad_lines bad_count)
expect_equal("one message per bad line" "${reported_count}" "${bad_count}")

# Each on its own as well: nothing before the bad line runs.
foreach(line "frames 99999999999999999999" "tapat 1e39 0" "set key X 99999999999" "expect room 99999999999")
  run_game(rc out err SCRIPT "settle\n${line}\n")
  expect_equal("\"${line}\"" "${rc}" 2)
  expect_match("the message for \"${line}\"" "${err}" "script\\.txt:2: ")
endforeach()

# The edges of each range are fine.
run_game(rc out err SCRIPT [=[
settle
frames 0
wait 0
tapat -1000000 1000000
set key Big 2147483647
expect key Big 2147483647
set key Small -2147483648
expect key Small -2147483648
set key Word 1.5
expect key Word "1.5"
expect no apple 10
expect selected 0
set time 86400
expect time 86400
set time 0
expect time 0
]=])
expect_equal("a script of edge numbers" "${rc}" 0)
