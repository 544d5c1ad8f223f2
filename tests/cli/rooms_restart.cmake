include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(START "settle\nset key TutorialFinish 1\n")
set(ROOM2 "set key TutorialFinish 1\nset key IsHint 1\nset room 2\ngoto GameScene\nsettle\n")

# A half-entered witch lock is there after the app was killed.
run_game(rc out err ARGS --language Japanese SCRIPT
  "${START}goto GameScene\nsettle\ntap DoorClose\nsettle\ntap Button1\nframes 4\nexpect key WitchQuestNumber1 2\ncrash\n")
run_game(rc out err ARGS --language Japanese SCRIPT
  "settle\nexpect key WitchQuestNumber1 2\nset key TutorialFinish 1\ngoto GameScene\nsettle\ntap DoorClose\nsettle\ntap Button1\nframes 4\nexpect key WitchQuestNumber1 3\ntap Button1\nframes 4\nexpect key WitchQuestNumber1 1\n")
expect_equal("the lock entry after a kill" "${rc}" 0)

# Killed with the doll's popup up: the mouse comes out on the next visit, and the view can be closed.
file(REMOVE_RECURSE ${WORK}/data)
run_game(rc out err ARGS --language Japanese SCRIPT
  "${START}set flag BookMoveEnd\nset flag UseItemThumbtack\nset flag SmollDoorOpen\n${ROOM2}tap SmallDoorCollider\nsettle\ntap DollOpen\nframes 3\nexpect flag MouseMoveStart\nexpect no flag MouseMove\ncrash\n")
run_game(rc out err ARGS --language Japanese SCRIPT
  "settle\n${ROOM2}tap SmallDoorCollider\nsettle\nexpect flag MouseMove\nexpect shown MouseBase\ntap ButtonBatsu\nsettle\nexpect room 2\nexpect shown SmallDoorCollider\n")
expect_equal("the mouse after a kill" "${rc}" 0)

# Killed in the middle of the creature's remarks: the gnawed leaf still arrives, once.
file(REMOVE_RECURSE ${WORK}/data)
run_game(rc out err ARGS --language Japanese SCRIPT
  "${START}set flag OnClickApple\nset key Item1 3\nset key ItemCount 1\n${ROOM2}tap Fruit\nsettle\nbag 1\ntap Apple3\nexpect text わ～いむしゃむしゃ\ntap TextArea\ncrash\n")
run_game(rc out err ARGS --language Japanese SCRIPT
  "settle\nexpect flag UseItemLeaf\nexpect no flag GetItemLeaf2\nexpect bag 0 0 0 0 0 0\n${ROOM2}tap Fruit\nsettle\ntap Apple3\nexpect text わ～いむしゃむしゃ\ntap TextArea\ntap TextArea\nexpect flag GetItemLeaf2\nexpect bag 4 0 0 0 0 0\n")
expect_equal("the gnawed leaf after a kill" "${rc}" 0)
