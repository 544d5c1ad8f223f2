include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

# Width and height of a PNG, read from its header.
function(png_size file out)
  file(READ ${file} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()

# Headless: drawn offscreen at the asked size.
run_game(rc out err SCRIPT "settle\nscreenshot ${WORK}/headless.png\n" ARGS --size 375x667)
expect_equal("headless screenshot run" "${rc}" 0)
png_size(${WORK}/headless.png size)
expect_equal("headless screenshot size" "${size}" "375x667")

# The real window under a virtual display, when one can be started here.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  file(WRITE ${WORK}/window.txt "settle\nexpect scene TitleScene\nscreenshot ${WORK}/window.png\n")
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${BIN} --data-dir ${WORK}/data
                          --script ${WORK}/window.txt
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  expect_equal("window screenshot run (${err})" "${rc}" 0)
  png_size(${WORK}/window.png size)
  expect_equal("window screenshot size" "${size}" "540x960")
endif()

# Without a display the window says so in one line and points to --headless.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${BIN} --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 20)
expect_equal("window without a display" "${rc}" 2)
expect_match("its message" "${err}" "--headless")
