# The Debian package made by cpack: its files sit under /usr (nothing of the build tree), it depends on
# the Debian packages of the libraries and the font the game uses, and the binary unpacked from it plays.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/out
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("cpack (${out}${err})" "${rc}" 0)
file(GLOB debs ${WORK}/out/sixrooms_${VERSION}_*.deb)
list(LENGTH debs count)
expect_equal("packages made" "${count}" 1)

execute_process(COMMAND dpkg-deb --field ${debs} Package Version Depends Section
                OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
expect_equal("dpkg-deb --field" "${rc}" 0)
expect_match("package name" "${fields}" "Package: sixrooms\n")
expect_match("version" "${fields}" "Version: ${VERSION}\n")
expect_match("section" "${fields}" "Section: games")
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
foreach(dependency libicu[0-9]+ libsdl2-2\\.0-0 libsdl2-image-2\\.0-0 libsdl2-ttf-2\\.0-0 libsdl2-mixer-2\\.0-0 libsqlite3-0 libzstd1
                   libstdc\\+\\+6 libc6 fonts-noto-cjk)
  expect_match("a dependency on ${dependency}" "${depends}" "(^|[ ,])${dependency}( |,|$)")
endforeach()
# Nothing the build or tests use rides along.
foreach(unwanted gtest benchmark rsvg cairo -dev)
  if(depends MATCHES "${unwanted}")
    message(FATAL_ERROR "the package depends on ${unwanted}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
expect_equal("dpkg-deb --contents" "${rc}" 0)
foreach(path ./usr/bin/sixrooms ./usr/share/sixrooms/resources/Scenes/Boot.json ./usr/share/sixrooms/baked/Images/
             ./usr/share/applications/${APP_ID}.desktop ./usr/share/metainfo/${APP_ID}.metainfo.xml
             ./usr/share/icons/hicolor/48x48/apps/${APP_ID}.png ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  string(REPLACE "+" "\\+" pattern "${path}")
  expect_match("${path} in the package" "${contents}" " ${pattern}\n")
endforeach()
string(REGEX MATCHALL " \\./[^\n]*" paths "${contents}")
foreach(path ${paths})
  if(NOT path MATCHES "^ \\./(usr/?.*)?$")
    message(FATAL_ERROR "a file outside /usr in the package: ${path}")
  endif()
  if(path MATCHES "${BUILD}|/build/|\\.cmake$|_tests")
    message(FATAL_ERROR "a build file in the package: ${path}")
  endif()
endforeach()

# Unpacked anywhere, the packaged binary finds its data beside it and plays.
execute_process(COMMAND dpkg-deb -x ${debs} ${WORK}/root RESULT_VARIABLE rc)
expect_equal("dpkg-deb -x" "${rc}" 0)
set(BIN ${WORK}/root/usr/bin/sixrooms)
run_game(rc out err SCRIPT "settle\nexpect scene TitleScene\ntap @OnClickStart\nsettle\nexpect scene MangaScene\n")
expect_equal("the packaged binary at the title (${err})" "${rc}" 0)
