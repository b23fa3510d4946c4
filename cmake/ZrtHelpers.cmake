# Adds every immediate subfolder of DIR (relative to the calling folder) that has a
# CMakeLists.txt, in name order, except the names given after EXCLUDE. Folders are picked up as
# they appear, so a new library needs no edit here.
function(zrt_add_subdirectories dir)
    cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(NOT child IN_LIST A_EXCLUDE AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
            add_subdirectory(${dir}/${child})
        endif()
    endforeach()
endfunction()

# zrt_add_test(NAME name SOURCES ... LIBS ... [QT_GUI])
# One GoogleTest executable run by CTest; QT_GUI tests get a QApplication on the offscreen platform.
function(zrt_add_test)
    cmake_parse_arguments(T "QT_GUI" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(T_QT_GUI)
        target_link_libraries(${T_NAME} PRIVATE zrt_test_main_gui)
    else()
        target_link_libraries(${T_NAME} PRIVATE zrt_test_main_core)
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                              TIMEOUT 300)
endfunction()

# zrt_add_tests_per_file(LIBS ...): one test executable per *Test.cpp in the calling folder, so
# that tests of separate pieces build and fail on their own. Window tests get the offscreen
# QApplication entry.
function(zrt_add_tests_per_file)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    foreach(test IN LISTS tests)
        get_filename_component(stem ${test} NAME_WE)
        get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
        zrt_add_test(NAME ${folder}_${stem} SOURCES ${test} LIBS ${T_LIBS} QT_GUI)
    endforeach()
endfunction()

# zrt_library(TARGET FOLDER DIR SOURCES ... [PUBLIC ...] [PRIVATE ...])
# A static library of SOURCES (relative to the calling folder, which is src/DIR or its parent).
# Its headers are included as "DIR/Name.h" through an include folder of the library's own, that
# only the library and what links it see: an include from a layer the library does not link does
# not resolve, so such a slip fails the build instead of growing a dependency nobody declared.
function(zrt_library target)
    cmake_parse_arguments(L "" "FOLDER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${target} STATIC ${L_SOURCES})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    # Made anew at every configure, so that a header moved away no longer resolves here.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${L_FOLDER})
    foreach(source IN LISTS L_SOURCES)
        if(source MATCHES "\\.h$")
            get_filename_component(name ${source} NAME)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${root}/${L_FOLDER}/${name}
                 SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()
