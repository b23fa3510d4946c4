# Runs --version of both programs and compares what they print with the project version.
foreach(program IN ITEMS ${ZRT_ZEVE} ${KEYCOPY})
    execute_process(COMMAND ${program} --version OUTPUT_VARIABLE printed RESULT_VARIABLE result
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(name ${program} NAME)
    if(NOT result EQUAL 0 OR NOT printed STREQUAL "${name} ${VERSION}")
        message(FATAL_ERROR "${name} --version printed '${printed}' (exit ${result}), "
                            "expected '${name} ${VERSION}'")
    endif()
endforeach()
