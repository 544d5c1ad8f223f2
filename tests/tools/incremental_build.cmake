# Builds a throwaway project that bakes small sheets with the real build rules and baker, and checks
# that a build bakes exactly the sheets whose files changed, that a broken picture fails the build (and
# keeps failing it until fixed), and that the baker's command line fails on one line.
#   cmake -DBAKER=<sprite_baker> -DRULES=<SpriteSheets.cmake> -DWORK=<scratch folder>
#         -DGENERATOR=<generator> [-DMAKE_PROGRAM=<ninja>] -P incremental_build.cmake
cmake_minimum_required(VERSION 3.22)

set(src "${WORK}/src")
set(bin "${WORK}/build")
set(images "${src}/Images")
set(baked "${bin}/baked")
file(REMOVE_RECURSE "${WORK}")

function(picture path x)
    file(WRITE "${images}/${path}"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"><rect x=\"${x}\" y=\"2\" "
        "width=\"5\" height=\"5\" fill=\"#336699\"/></svg>\n")
endfunction()

function(fail step text)
    message(FATAL_ERROR "${step}: ${text}")
endfunction()

# Builds; `expected` is the list of sheets that must bake, every other known sheet must not.
set(known_sheets A B B/Inner Nested/C D)
function(build_expecting step)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${bin}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        fail("${step}" "the build failed:\n${out}")
    endif()
    foreach(sheet IN LISTS known_sheets)
        string(REGEX MATCH "Baking sprite sheet ${sheet}(\r?\n|$)" baked_now "${out}")
        list(FIND ARGN "${sheet}" wanted)
        if(baked_now AND wanted EQUAL -1)
            fail("${step}" "sheet ${sheet} was baked again:\n${out}")
        elseif(NOT baked_now AND NOT wanted EQUAL -1)
            fail("${step}" "sheet ${sheet} was not baked:\n${out}")
        endif()
    endforeach()
endfunction()

function(build_failing step mention)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${bin}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    if(rc EQUAL 0)
        fail("${step}" "the build went through:\n${out}")
    endif()
    string(REGEX MATCH "sprite_baker: error: [^\n]*${mention}[^\n]*" line "${out}")
    if(NOT line)
        fail("${step}" "no one-line error naming ${mention}:\n${out}")
    endif()
endfunction()

function(index_has step index text)
    if(NOT EXISTS "${baked}/${index}")
        fail("${step}" "${index} is missing")
    endif()
    file(READ "${baked}/${index}" json)
    string(FIND "${json}" "${text}" at)
    if(at EQUAL -1)
        fail("${step}" "${index} lacks ${text}:\n${json}")
    endif()
endfunction()

function(index_lacks step index text)
    file(READ "${baked}/${index}" json)
    string(FIND "${json}" "${text}" at)
    if(NOT at EQUAL -1)
        fail("${step}" "${index} still has ${text}:\n${json}")
    endif()
endfunction()

# Sheet A with the default scales, sheet B at scale 1 with a picture in a subfolder and a sheet of its
# own in another, and sheet C inside a folder that is not a sheet itself.
file(WRITE "${images}/A/sheet.json" "{}\n")
picture(A/Lamp.svg 1)
file(WRITE "${images}/B/sheet.json" "{\"scales\": [1]}\n")
picture(B/Vase.svg 2)
picture(B/Props/Chair.svg 3)
file(WRITE "${images}/B/Inner/sheet.json" "{}\n")
picture(B/Inner/Chair.svg 3)
file(WRITE "${images}/Nested/C/sheet.json" "{\"scales\": [2]}\n")
picture(Nested/C/Key.svg 4)
file(WRITE "${src}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.22)\n"
    "project(bake_check NONE)\n"
    "add_executable(sprite_baker IMPORTED)\n"
    "set_target_properties(sprite_baker PROPERTIES IMPORTED_LOCATION \"${BAKER}\")\n"
    "include(\"${RULES}\")\n"
    "set(PAGE_FORMAT zpage CACHE STRING \"\")\n"
    "sixrooms_bake_sprite_sheets(baked IMAGES \"${images}\" OUT \"${baked}\" BAKER sprite_baker\n"
    "    PAGE_FORMAT \${PAGE_FORMAT})\n")

set(configure_args -S "${src}" -B "${bin}" -G "${GENERATOR}")
if(MAKE_PROGRAM)
    list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("configure" "${out}")
endif()

build_expecting("first build" A B B/Inner Nested/C)
index_has("first build" A/A@1x.json "\"Lamp\"")
index_has("first build" A/A@2x.json "\"Lamp\"")
index_has("first build" B/B@1x.json "\"Chair\"")
index_has("first build" Nested/C/C@2x.json "\"Key\"")
index_has("first build" B/Inner/Inner@1x.json "\"Chair\"")
if(EXISTS "${baked}/B/B@2x.json" OR EXISTS "${baked}/Nested/C/C@1x.json")
    fail("first build" "a scale the sheet does not declare was baked")
endif()

build_expecting("nothing changed")

file(TOUCH "${images}/A/Lamp.svg")
build_expecting("picture touched" A)

file(TOUCH "${images}/B/Props/Chair.svg")
build_expecting("picture in a subfolder touched" B)

file(TOUCH "${images}/B/Inner/Chair.svg")
build_expecting("picture in a sheet inside a sheet touched" B/Inner)

picture(A/Clock.svg 5)
build_expecting("picture added" A)
index_has("picture added" A/A@1x.json "\"Clock\"")

file(REMOVE "${images}/B/Props/Chair.svg")
build_expecting("picture removed" B)
index_lacks("picture removed" B/B@1x.json "\"Chair\"")

file(WRITE "${images}/D/sheet.json" "{}\n")
build_expecting("empty sheet added" D)
index_has("empty sheet added" D/D@1x.json "\"sprites\": {}")

file(WRITE "${images}/B/sheet.json" "{\"scales\": [1, 2]}\n")
build_expecting("scales changed" B)
index_has("scales changed" B/B@2x.json "\"Vase\"")

file(WRITE "${images}/A/Broken.svg" "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>\n")
build_failing("broken picture" "Broken.svg")
build_failing("broken picture, built again" "Broken.svg")
file(REMOVE "${images}/A/Broken.svg")
build_expecting("broken picture removed" A)

build_expecting("nothing changed at the end")

# Another page format re-bakes every sheet, and the pages of the old one go.
function(pages_are step format gone)
    if(NOT EXISTS "${baked}/A/A@1x_0.${format}" OR EXISTS "${baked}/A/A@1x_0.${gone}")
        fail("${step}" "A's page is not a .${format} alone")
    endif()
    index_has("${step}" A/A@1x.json "A@1x_0.${format}")
endfunction()
pages_are("before the format changes" zpage png)
execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} -DPAGE_FORMAT=png RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("configure for PNG pages" "${out}")
endif()
build_expecting("page format changed" A B B/Inner Nested/C D)
pages_are("page format changed" png zpage)
build_expecting("nothing changed after the format")

# The command line on its own: wrong use fails with one line on standard error.
foreach(args "--sheet;${images}/A" "--sheet;${images}/A;--name;A;--out;${WORK}/cli;--scales;1,x"
        "--sheet;${WORK}/nowhere;--name;A;--out;${WORK}/cli")
    execute_process(COMMAND "${BAKER}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(STRIP "${err}" err)
    if(rc EQUAL 0 OR err STREQUAL "" OR err MATCHES "\n" OR NOT err MATCHES "^sprite_baker: ")
        fail("command line ${args}" "exit ${rc}, standard error:\n${err}")
    endif()
endforeach()
message(STATUS "sheets bake only when their own files change")
