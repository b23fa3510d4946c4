# Installs the build into PREFIX and checks what a user's system receives.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()

set(expected
    bin/ZRT_ZEVE bin/keycopy bin/zrt-sim
    share/zrt/ZRT.ini "share/zrt/ZRT Help.pdf"
    share/applications/zrt-zeve.desktop share/applications/zrt-keycopy.desktop
    lib/udev/rules.d/60-zrt-serial-adapters.rules)
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# "%PDF-", the start of every PDF document.
file(READ "${PREFIX}/share/zrt/ZRT Help.pdf" head LIMIT 5 HEX)
if(NOT head STREQUAL "255044462d")
    message(FATAL_ERROR "ZRT Help.pdf is not a PDF document")
endif()

# Every desktop entry starts an installed program and shows an installed icon.
foreach(entry IN ITEMS zrt-zeve zrt-keycopy)
    file(STRINGS ${PREFIX}/share/applications/${entry}.desktop exec REGEX "^Exec=")
    file(STRINGS ${PREFIX}/share/applications/${entry}.desktop icon REGEX "^Icon=")
    string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
    string(REGEX REPLACE "^Icon=" "" icon "${icon}")
    if(NOT EXISTS ${PREFIX}/bin/${exec})
        message(FATAL_ERROR "${entry}.desktop starts ${exec}, which is not installed")
    endif()
    if(NOT EXISTS ${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg)
        message(FATAL_ERROR "${entry}.desktop shows the icon ${icon}, which is not installed")
    endif()
endforeach()
