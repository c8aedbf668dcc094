# The help file lies beside the program (its program folder when it runs from
# the build tree); make-demo and the installation copy it into theirs.
set(KURSVANG_HELP_FILE ${CMAKE_BINARY_DIR}/ui/Kursvang.hjaelp CACHE INTERNAL "the built help file")
set(hjaelp_emner ${CMAKE_CURRENT_LIST_DIR}/emner)
set_property(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${hjaelp_emner}/emner.txt)
file(STRINGS ${hjaelp_emner}/emner.txt hjaelp_linjer ENCODING UTF-8)
set(hjaelp_sider)
foreach(linje IN LISTS hjaelp_linjer)
    string(STRIP "${linje}" side)
    if(NOT side STREQUAL "" AND NOT side MATCHES "^#")
        list(APPEND hjaelp_sider ${hjaelp_emner}/${side})
    endif()
endforeach()
add_custom_command(OUTPUT ${KURSVANG_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -DEMNER=${hjaelp_emner} -DUD=${KURSVANG_HELP_FILE}
            -P ${CMAKE_CURRENT_LIST_DIR}/saml_hjaelp.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/saml_hjaelp.cmake ${hjaelp_emner}/emner.txt ${hjaelp_sider}
    COMMENT "Samler hjælpefilen Kursvang.hjaelp")
add_custom_target(hjaelpefil ALL DEPENDS ${KURSVANG_HELP_FILE})
install(FILES ${KURSVANG_HELP_FILE} DESTINATION share/kursvang/program)
