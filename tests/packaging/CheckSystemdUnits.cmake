# The site units as systemd reads them: systemd-analyze verify accepts an instance of the service
# and the timer without a word (it only warns, with status 0, of a setting it does not know), and
# the generator turns a site's SCHEDULE into its timer's OnCalendar and leaves a site without one
# on the timer's own schedule.
set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/units ${work}/sites ${work}/generated)

# verify checks that the program exists: point the copy at the built zrt.
file(READ ${UNITS_DIR}/zrt-download@.service service)
string(REPLACE "/usr/bin/zrt " "${ZRT} " service "${service}")
file(WRITE ${work}/units/zrt-download@site1.service "${service}")
file(COPY_FILE ${UNITS_DIR}/zrt-download@.timer ${work}/units/zrt-download@site1.timer)
execute_process(COMMAND ${SYSTEMD_ANALYZE} verify --man=no ${work}/units/zrt-download@site1.service
                        ${work}/units/zrt-download@site1.timer
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "systemd-analyze verify (exit ${result}):\n${output}")
endif()

file(WRITE ${work}/sites/hotel.conf "PORT=/dev/ttyUSB0\nSITE=\"Хотел София\"\nSCHEDULE=\"*-*-* 03:15:00\"\n")
file(WRITE ${work}/sites/office.conf "PORT=/dev/ttyUSB1\nSITE=Office\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZRT_SITES_DIR=${work}/sites
                        ${UNITS_DIR}/zrt-download-generator ${work}/generated
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed (exit ${result}): ${output}")
endif()
file(READ ${work}/generated/zrt-download@hotel.timer.d/schedule.conf dropin)
if(NOT dropin STREQUAL "[Timer]\nOnCalendar=\nOnCalendar=*-*-* 03:15:00\n")
    message(FATAL_ERROR "the hotel's timer drop-in reads:\n${dropin}")
endif()
if(EXISTS ${work}/generated/zrt-download@office.timer.d)
    message(FATAL_ERROR "a site without SCHEDULE got a drop-in")
endif()
