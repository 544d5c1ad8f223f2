# The installed game: `cmake --install` into a temporary prefix, the prefix moved elsewhere, and the moved
# binary plays a scenario from the data beside it; the menu entry and the AppStream file validate.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
expect_equal("cmake --install (${err})" "${rc}" 0)
file(RENAME ${WORK}/prefix ${WORK}/moved)
set(prefix ${WORK}/moved)
set(BIN ${prefix}/bin/sixrooms)

foreach(path bin/sixrooms share/sixrooms/resources/Scenes/Boot.json share/sixrooms/resources/Sounds/BGM/game.ogg
             share/sixrooms/resources/Icon/sixrooms.svg share/sixrooms/baked/Images/Title_Texture
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# Each hicolor size holds a picture of that size.
foreach(size 16 32 48 64 128 256)
  file(READ ${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 w)
  math(EXPR w "0x${w}")
  expect_equal("icon width in ${size}x${size}" "${w}" "${size}")
endforeach()
# The pictures' sources are baked at build time; they are not shipped.
if(EXISTS ${prefix}/share/sixrooms/resources/Images)
  message(FATAL_ERROR "the SVG sources of the sheets were installed")
endif()

# The moved binary reads the data beside it, not the build tree's.
execute_process(COMMAND ${BIN} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
expect_equal("--help" "${rc}" 0)
expect_match("--help names the moved resources" "${help}" "--resources[^\n]*default: ${prefix}/share/sixrooms/resources\\)")
expect_match("--help names the moved baked sheets" "${help}" "--baked[^\n]*default: ${prefix}/share/sixrooms/baked\\)")
execute_process(COMMAND ${BIN} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
expect_equal("--version" "${version}" "Six Rooms ${VERSION}\n")

# A scenario played with the installed binary, in a fresh data folder.
execute_process(COMMAND ${BIN} --headless --data-dir ${WORK}/data --language Japanese --script ${SCENARIO}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
expect_equal("the installed binary playing ${SCENARIO} (${err})" "${rc}" 0)
# A screenshot shows the baked pictures, found beside the binary.
run_game(rc out err SCRIPT "settle\nexpect scene TitleScene\nscreenshot ${WORK}/title.png\n")
expect_equal("installed screenshot (${err})" "${rc}" 0)
file(SIZE ${WORK}/title.png png_size)
if(png_size LESS 20000)
  message(FATAL_ERROR "the installed title screen is nearly empty (${png_size} bytes): pictures not found")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${APP_ID}.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("desktop-file-validate (${out}${err})" "${rc}" 0)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("appstreamcli validate (${out}${err})" "${rc}" 0)
