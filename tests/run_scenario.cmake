# Runs one scenario script through the real binary in a fresh data folder; fails unless it exits 0.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Scripts named *_en run in English, the others in Japanese.
if(SCRIPT MATCHES "_en\\.txt$")
  set(language English)
else()
  set(language Japanese)
endif()
execute_process(COMMAND ${BIN} --headless --data-dir ${WORK} --language ${language} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} exited with ${rc}")
endif()
