include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

# Everything written before a kill is there in the next run.
run_game(rc out err SCRIPT "settle\nset key TestNumber 41\nset key Greeting hello there\nset flag GetItemKey\nset flag ItemMax\nclear flag ItemMax\nset flag GameClear\ncrash\nset key TestNumber 0\n")
if(rc EQUAL 0)
  message(FATAL_ERROR "the crash command should end the process abnormally")
endif()
run_game(rc out err SCRIPT "settle\nexpect key TestNumber 41\nexpect key Greeting hello there\nexpect flag GetItemKey\nexpect no flag ItemMax\nexpect flag GameClear\nexpect key FlagModelData \"14,59,\"\n")
expect_equal("the run after the crash" "${rc}" 0)

# Odd stored strings load as the flag string rules say, and are written back cleaned. A fresh folder:
# the key flagged above without its use would come back into the bag at start-up and be flagged again.
file(REMOVE_RECURSE ${WORK}/data)
run_game(rc out err SCRIPT "settle\nset key FlagModelData ,4,,x,7\ncrash\n")
run_game(rc out err SCRIPT "settle\nexpect flag GetItemThumbtack\nexpect flag GetItemCheese\nset flag Test\nexpect key FlagModelData \"4,7,1,\"\n")
expect_equal("odd stored flag string" "${rc}" 0)
run_game(rc out err SCRIPT "settle\nset key FlagModelData 5,5,\ncrash\n")
run_game(rc out err SCRIPT "settle\nclear flag UseItemApplePlate\nexpect flag UseItemApplePlate\nclear flag UseItemApplePlate\nexpect no flag UseItemApplePlate\n")
expect_equal("duplicated stored flag" "${rc}" 0)
