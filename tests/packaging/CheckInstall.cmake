# Installs the build into PREFIX and checks what a user's system receives. SOURCE_DIR is the
# source tree, whose docs/screenshots the AppStream data shows.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()

set(expected
    bin/ZRT_ZEVE bin/keycopy bin/zrt bin/zrt-sim
    share/zrt/ZRT.ini "share/zrt/ZRT Help.pdf"
    share/applications/zrt-zeve.desktop share/applications/zrt-keycopy.desktop
    lib/udev/rules.d/60-zrt-serial-adapters.rules
    lib/systemd/system/zrt-download@.service lib/systemd/system/zrt-download@.timer
    lib/systemd/system-generators/zrt-download-generator lib/sysusers.d/zrt.conf
    share/doc/zrt/examples/site.conf
    share/doc/zrt/copyright share/doc/zrt/changelog.gz)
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

# Every program has its manual page.
file(GLOB programs RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
foreach(program IN LISTS programs)
    if(NOT EXISTS ${PREFIX}/share/man/man1/${program}.1.gz)
        message(FATAL_ERROR "${program} has no manual page (packaging/man/${program}.1)")
    endif()
endforeach()

# Compressed as Debian wants: gzip with neither file name nor time stamp in its header (-n).
file(GLOB_RECURSE compressed ${PREFIX}/share/*.gz)
foreach(file IN LISTS compressed)
    file(READ ${file} head LIMIT 8 HEX)
    if(NOT head STREQUAL "1f8b080000000000")
        message(FATAL_ERROR "${file} is not compressed with gzip -n (header ${head})")
    endif()
endforeach()

# Every desktop entry has AppStream data that launches it, with pictures that exist.
file(GLOB metainfo ${PREFIX}/share/metainfo/*.metainfo.xml)
foreach(entry IN ITEMS zrt-zeve zrt-keycopy)
    set(found "")
    foreach(file IN LISTS metainfo)
        file(READ ${file} text)
        if(text MATCHES "<launchable type=\"desktop-id\">${entry}.desktop</launchable>")
            set(found ${file})
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "no AppStream data in share/metainfo launches ${entry}.desktop")
    endif()
    file(STRINGS ${found} images REGEX "<image>")
    foreach(image IN LISTS images)
        string(REGEX REPLACE ".*/([^/<]+)</image>.*" "\\1" picture "${image}")
        if(NOT EXISTS ${SOURCE_DIR}/docs/screenshots/${picture})
            message(FATAL_ERROR "${found} shows ${picture}, which is not in docs/screenshots")
        endif()
    endforeach()
endforeach()
