# What an installation holds beside the programs and the shipped files of share/zrt: the desktop
# entries and icons, the udev rule for the USB serial adapters, the documents Debian expects of a
# package, and the Debian package built by CPack (`cpack -G DEB` in the build folder, or
# scripts/package.sh, which checks it with lintian). The package's dependencies are found by the
# shlibs tooling from the programs themselves.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging_dir}/zrt-zeve.desktop ${packaging_dir}/zrt-keycopy.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/icons/zrt-zeve.svg ${packaging_dir}/icons/zrt-keycopy.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Under the prefix, not the multiarch library folder: udev reads /usr/lib/udev/rules.d.
install(FILES ${packaging_dir}/60-zrt-serial-adapters.rules
        DESTINATION lib/udev/rules.d)
# Unattended downloads on a site PC: a template service and timer per site, the generator that
# gives each site's timer the schedule of its file under /etc/zrt, the system user they run as,
# and an example site file. The package's postinst creates the user.
set(systemd_dir ${packaging_dir}/systemd)
install(FILES ${systemd_dir}/zrt-download@.service ${systemd_dir}/zrt-download@.timer
        DESTINATION lib/systemd/system)
install(PROGRAMS ${systemd_dir}/zrt-download-generator DESTINATION lib/systemd/system-generators)
install(FILES ${systemd_dir}/zrt.sysusers DESTINATION lib/sysusers.d RENAME zrt.conf)
install(FILES ${systemd_dir}/site.conf.example DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zrt/examples
        RENAME site.conf)
# bash-completion loads a command's completion on demand from a file named as the command.
install(FILES ${PROJECT_SOURCE_DIR}/scripts/completion/zrt.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zrt)

# The package's documents as Debian expects them: the copyright file, the changelog and the
# manual pages compressed with gzip -9n (no name or time stamp, so a rebuild gives the same
# bytes), and the AppStream data of the desktop programs. A new page in packaging/man needs no
# change here.
find_program(ZRT_GZIP gzip REQUIRED)
set(documents_dir ${PROJECT_BINARY_DIR}/packaging)
# Writes DESTINATION (NAME.gz) from SOURCE: a copy named NAME beside it, which gzip replaces.
function(zrt_gzipped_copy source destination)
    string(REGEX REPLACE "\\.gz$" "" copy ${destination})
    add_custom_command(OUTPUT ${destination}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                       COMMAND ${ZRT_GZIP} -9nf ${copy}
                       DEPENDS ${source} VERBATIM)
endfunction()

# The changelog's newest entry must be the project version: a version raised without its entry
# stops the build here rather than shipping a package whose changelog says otherwise.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging_dir}/changelog)
file(STRINGS ${packaging_dir}/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
string(REGEX MATCH "^zrt \\(([^)]*)\\)" changelog_head "${changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog begins with version '${CMAKE_MATCH_1}', the project "
                        "version is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} on top.")
endif()
# The date of that entry is the release date the AppStream data shows.
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_trailer)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " changelog_trailer
       "${changelog_trailer}")
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names "${CMAKE_MATCH_2}" month)
if(month EQUAL -1)
    message(FATAL_ERROR "packaging/changelog: the newest entry's trailer has no date")
endif()
math(EXPR month "${month} + 1")
# ISO 8601, two digits for the month and the day.
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(ZRT_RELEASE_DATE "${year}-${month}-${day}")

set(package_documents ${documents_dir}/changelog.gz)
zrt_gzipped_copy(${packaging_dir}/changelog ${documents_dir}/changelog.gz)
install(FILES ${packaging_dir}/copyright ${documents_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zrt)

file(GLOB manual_pages CONFIGURE_DEPENDS ${packaging_dir}/man/*.[1-9])
foreach(page IN LISTS manual_pages)
    get_filename_component(name ${page} NAME)
    string(REGEX REPLACE ".*\\." "" section ${name})
    zrt_gzipped_copy(${page} ${documents_dir}/man/${name}.gz)
    list(APPEND package_documents ${documents_dir}/man/${name}.gz)
    install(FILES ${documents_dir}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(zrt_package_documents ALL DEPENDS ${package_documents})

file(GLOB metainfo_sources CONFIGURE_DEPENDS ${packaging_dir}/metainfo/*.metainfo.xml.in)
foreach(source IN LISTS metainfo_sources)
    get_filename_component(name ${source} NAME_WLE)
    configure_file(${source} ${documents_dir}/metainfo/${name} @ONLY)
    install(FILES ${documents_dir}/metainfo/${name} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

set(CPACK_PACKAGE_NAME zrt)
set(CPACK_PACKAGE_VENDOR Vorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service software for Tessan electronic lock systems")
set(CPACK_PACKAGE_DESCRIPTION
    "ZRT_ZEVE configures a Tessan lock controller over a serial line: keys, clock,
programmable functions, parameters, maintenance, problems and reminders, event
memory and the users list. keycopy copies keys between a lock system and key
files. zrt reads and sets a controller from scripts: event downloads, clock,
configuration backup and restore. zrt-sim simulates a controller for training
and demonstration.
The user interface is in Bulgarian.")
set(CPACK_PACKAGE_CONTACT "Vorn <zrt@vorn.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins, its database drivers and its translations at run time, where the
# shlibs tooling cannot see them: the event archive's default is an SQLite file, so its driver is
# a dependency (a company's PostgreSQL server is the exception, so its driver is only
# recommended); the translations give the file dialogs, standard buttons and --help in Bulgarian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, qt6-translations-l10n")
# "Помощ" opens the help document with the desktop's default PDF viewer through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pdf-viewer")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${systemd_dir}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
