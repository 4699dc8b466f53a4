# cmake -DTS_FILE=path -P check_finished.cmake: fails when the translation source has entries
# that are not translated yet, so that no half-translated language ships.
file(READ "${TS_FILE}" content)
string(REGEX MATCHALL "type=\"unfinished\"" unfinished "${content}")
list(LENGTH unfinished count)
if(count GREATER 0)
    message(FATAL_ERROR "${TS_FILE}: ${count} unfinished translation(s). "
                        "Run scripts/update-translations --list to see them, translate them and "
                        "remove type=\"unfinished\".")
endif()
