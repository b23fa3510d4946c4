# The Debian package names what the programs load at run time and the shlibs tooling cannot see:
# the SQLite driver of the default event archive is a dependency (without it every archive
# command of an installed copy fails), the PostgreSQL driver of a company's server a
# recommendation.
include(${BUILD_DIR}/CPackConfig.cmake)
function(expect_listed field value package)
    string(REGEX MATCH "(^|, *)${package}($|[ ,(])" found "${value}")
    if(NOT found)
        message(FATAL_ERROR "the package's ${field} ('${value}') does not name ${package}")
    endif()
endfunction()
expect_listed(Depends "${CPACK_DEBIAN_PACKAGE_DEPENDS}" libqt6sql6-sqlite)
expect_listed(Depends "${CPACK_DEBIAN_PACKAGE_DEPENDS}" qt6-qpa-plugins)
expect_listed(Recommends "${CPACK_DEBIAN_PACKAGE_RECOMMENDS}" libqt6sql6-psql)
