# What an installation holds beside the programs and the shipped files of share/zrt: the desktop
# entries and icons, the udev rule for the USB serial adapters, and the Debian package built by
# CPack (`cpack -G DEB` in the build folder). The package's dependencies are found by the shlibs
# tooling from the programs themselves.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging_dir}/zrt-zeve.desktop ${packaging_dir}/zrt-keycopy.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/icons/zrt-zeve.svg ${packaging_dir}/icons/zrt-keycopy.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Under the prefix, not the multiarch library folder: udev reads /usr/lib/udev/rules.d.
install(FILES ${packaging_dir}/60-zrt-serial-adapters.rules
        DESTINATION lib/udev/rules.d)

set(CPACK_PACKAGE_NAME zrt)
set(CPACK_PACKAGE_VENDOR Vorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service software for Tessan electronic lock systems")
set(CPACK_PACKAGE_DESCRIPTION
    "ZRT_ZEVE configures a Tessan lock controller over a serial line: keys, clock,
programmable functions, parameters, maintenance, problems and reminders, event
memory and the users list. keycopy copies keys between a lock system and key
files. zrt-sim simulates a controller for training and demonstration.
The user interface is in Bulgarian.")
set(CPACK_PACKAGE_CONTACT "Vorn <zrt@vorn.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins at run time, where the shlibs tooling cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# "Помощ" opens the help document with the desktop's default PDF viewer through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pdf-viewer")
include(CPack)
