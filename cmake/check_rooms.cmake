# Checks that every room of a subsystem split into rooms (the user interface,
# the model) includes only the headers of its own room and of the rooms it
# links (directly or through them), and that a room marked plain C++ includes
# no Qt header. A header belongs to the room whose include folder holds it,
# so the check works whether or not the include spelling names the room. The
# build already fails on most of these; this names the offending line, and
# also finds an include that compiles only because a header happens to be
# reachable some other way.
#
#   cmake -DDIR=<source>/<subsystem> -DROOMS="room=dep,dep|room=...|..." [-DPLAIN="room|room"]
#         -P check_rooms.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DIR OR NOT ROOMS)
    message(FATAL_ERROR "check_rooms needs DIR and ROOMS")
endif()

string(REPLACE "|" ";" entries "${ROOMS}")
set(rooms)
foreach(entry IN LISTS entries)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 room)
    list(LENGTH parts n)
    set(deps_${room})
    if(n GREATER 1)
        list(GET parts 1 deps)
        string(REPLACE "," ";" deps_${room} "${deps}")
    endif()
    list(APPEND rooms ${room})
endforeach()
string(REPLACE "|" ";" plain_rooms "${PLAIN}")

# Which room's include folder holds each header, by its include spelling.
foreach(room IN LISTS rooms)
    file(GLOB_RECURSE headers RELATIVE "${DIR}/${room}/include" "${DIR}/${room}/include/*.h")
    foreach(header IN LISTS headers)
        set("room_of_${header}" ${room})
    endforeach()
endforeach()

# Everything a room reaches through its links.
function(reach room out)
    set(seen)
    set(todo ${deps_${room}})
    while(todo)
        list(POP_FRONT todo next)
        if(NOT next IN_LIST seen)
            list(APPEND seen ${next})
            list(APPEND todo ${deps_${next}})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(faults)
foreach(room IN LISTS rooms)
    reach(${room} allowed)
    file(GLOB_RECURSE files "${DIR}/${room}/*.cpp" "${DIR}/${room}/*.h")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
        file(RELATIVE_PATH shown "${DIR}" "${file}")
        foreach(line IN LISTS lines)
            if(line MATCHES "[\"<]([^\">]+)[\">]")
                set(target "${room_of_${CMAKE_MATCH_1}}")
                if(target AND NOT target STREQUAL room AND NOT target IN_LIST allowed)
                    list(APPEND faults "${shown}: the room '${room}' includes from '${target}': ${line}")
                endif()
            endif()
            if(room IN_LIST plain_rooms AND line MATCHES "<Q[A-Za-z]*>|<Qt")
                list(APPEND faults "${shown}: the room '${room}' is plain C++ but includes Qt: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Includes running against the rooms' direction:\n${text}")
endif()
list(LENGTH rooms count)
message(STATUS "${count} rooms checked")
