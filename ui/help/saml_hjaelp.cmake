# Joins the help pages named in the list of pages into the one help file the
# program reads (cmake -P, with -DEMNER=<folder> -DUD=<help file>):
#   <!--@ Kursvang hjælp -->
#   <!--@ side <name> -->   followed by that page, for each page in list order
# The file is written beside its final name and renamed, so a reader never
# sees half a file.
file(STRINGS "${EMNER}/emner.txt" lines ENCODING UTF-8)
set(text "<!--@ Kursvang hjælp -->\n")
foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    if(name STREQUAL "" OR name MATCHES "^#")
        continue()
    endif()
    if(NOT EXISTS "${EMNER}/${name}")
        message(FATAL_ERROR "Hjælpesiden ${name} findes ikke i ${EMNER}")
    endif()
    file(READ "${EMNER}/${name}" page)
    string(APPEND text "<!--@ side ${name} -->\n${page}")
    if(NOT page MATCHES "\n$")
        string(APPEND text "\n")
    endif()
endforeach()
file(WRITE "${UD}.tmp" "${text}")
file(RENAME "${UD}.tmp" "${UD}")
