# SPDX-License-Identifier: MIT
# One function makes every room's target from the table of rooms in src/rooms.txt, the one
# source of the arrows between rooms that the layering test also reads.

file(STRINGS ${PROJECT_SOURCE_DIR}/src/rooms.txt kestrelle_room_lines REGEX "^[a-z_/]+:")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/rooms.txt)

# The target that holds a room: kestrelle_engine, kestrelle_platform_qt.
function(kestrelle_room_target room out)
    string(REPLACE "/" "_" name "kestrelle_${room}")
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# The rooms that `room` uses directly, as the table says, and whether it stands on Qt.
function(kestrelle_room_uses room out_rooms out_qt)
    set(found FALSE)
    foreach(line IN LISTS kestrelle_room_lines)
        string(REGEX MATCH "^([a-z_/]+):(.*)$" _ "${line}")
        if(CMAKE_MATCH_1 STREQUAL room)
            set(found TRUE)
            separate_arguments(uses UNIX_COMMAND "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "src/rooms.txt has no room ${room}")
    endif()
    set(qt FALSE)
    if("Qt" IN_LIST uses)
        list(REMOVE_ITEM uses Qt)
        set(qt TRUE)
    endif()
    set(${out_rooms} ${uses} PARENT_SCOPE)
    set(${out_qt} ${qt} PARENT_SCOPE)
endfunction()

# Shows `target` the public headers of `room`, as "room/header.h": links to the headers
# directly in the room's folder, so that its internal/ folder is not found from outside.
function(kestrelle_room_public_headers target scope room)
    set(folder ${PROJECT_BINARY_DIR}/room_headers/public/${room})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${room}/*.h)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/${room})
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${folder}/${room}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${folder})
endfunction()

# Shows `target` all of `room`'s headers, internal ones included: for the room and its tests.
function(kestrelle_room_all_headers target room)
    set(folder ${PROJECT_BINARY_DIR}/room_headers/all/${room})
    get_filename_component(parent ${folder}/${room} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${room} ${folder}/${room} SYMBOLIC)
    # First, so that the room's own headers are always found through this one folder.
    target_include_directories(${target} BEFORE PRIVATE ${folder})
endfunction()

set(kestrelle_qt_headers <QtWidgets> <QtPrintSupport>)

# kestrelle_shared_pch(<target> <kind> <link targets...> HEADERS <headers...>)
# Every target of one kind reuses one precompiled header (90 to 340 MB each: one per target
# filled a CI machine's disk). It is made by a target of its own that links what the kind's
# targets link, since GCC refuses a header made with a macro or a -fpic its user lacks.
function(kestrelle_shared_pch target kind)
    cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
    set(donor kestrelle_pch_${kind})
    if(NOT TARGET ${donor})
        set(source ${PROJECT_BINARY_DIR}/${donor}.cpp)
        file(WRITE ${source} "// Only the shared precompiled header is made here.\n")
        add_library(${donor} OBJECT ${source})
        target_link_libraries(${donor} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
        target_precompile_headers(${donor} PRIVATE ${ARG_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# kestrelle_room(<folder> [EXECUTABLE <name>] SOURCES <files...>)
# Makes the room's library (or program), linked to the rooms the table names, with the
# project's warnings, include rules and, where it stands on Qt, Qt's headers parsed once.
function(kestrelle_room room)
    cmake_parse_arguments(ARG "" "EXECUTABLE" "SOURCES" ${ARGN})
    kestrelle_room_uses(${room} uses qt)
    if(ARG_EXECUTABLE)
        set(target ${ARG_EXECUTABLE})
        add_executable(${target} ${ARG_SOURCES})
        set(scope PRIVATE)
    elseif(ARG_SOURCES)
        kestrelle_room_target(${room} target)
        add_library(${target} STATIC ${ARG_SOURCES})
        set(scope PUBLIC)
    else()
        kestrelle_room_target(${room} target)
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    kestrelle_room_public_headers(${target} ${scope} ${room})
    if(ARG_SOURCES)
        kestrelle_room_all_headers(${target} ${room})
    endif()
    foreach(used IN LISTS uses)
        kestrelle_room_target(${used} used_target)
        target_link_libraries(${target} ${scope} ${used_target})
    endforeach()
    if(qt)
        target_link_libraries(${target} ${scope} Qt6::Widgets Qt6::PrintSupport)
        if(ARG_SOURCES)
            kestrelle_shared_pch(${target} qt_room Qt6::Widgets Qt6::PrintSupport
                HEADERS ${kestrelle_qt_headers})
        endif()
    endif()
    set(kestrelle_room_target ${target} PARENT_SCOPE)
endfunction()

# kestrelle_tests(<target> ROOM <folder> [QT] SOURCES <files...> LINK <targets...>)
# A test program for a room: it sees the room's internal headers too, and parses GoogleTest's
# headers (and Qt's, for QT) once.
function(kestrelle_tests target)
    cmake_parse_arguments(ARG "QT" "ROOM" "SOURCES;LINK" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    if(ARG_ROOM)
        kestrelle_room_all_headers(${target} ${ARG_ROOM})
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LINK})
    if(ARG_QT)
        # Not QtTest's header: its macros name each test's folder.
        kestrelle_shared_pch(${target} qt_tests Qt6::Widgets Qt6::PrintSupport GTest::gtest
            HEADERS ${kestrelle_qt_headers} <gtest/gtest.h>)
    elseif("${ARG_LINK}" MATCHES "GTest::")
        # A Qt library linked brings its macros and -fpic, so those tests share another header.
        set(qt ${ARG_LINK})
        list(FILTER qt INCLUDE REGEX "^Qt6::")
        string(REPLACE "::" "_" kind "tests;${qt}")
        string(REPLACE ";" "_" kind "${kind}")
        kestrelle_shared_pch(${target} ${kind} GTest::gtest ${qt} HEADERS <gtest/gtest.h>)
    endif()
endfunction()
