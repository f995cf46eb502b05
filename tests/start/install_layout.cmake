# SPDX-License-Identifier: MIT
# Installs the built program into a folder of its own and checks that everything a Linux desktop
# looks for is there: the programs, the help file where the program looks for it, the desktop
# entry, the icons, the file types, the AppStream metadata, the manual pages and the completion. The folder is removed again whatever the outcome.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share -P install_layout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
set(expected
    ${BINDIR}/kestrelle
    ${BINDIR}/kestrelle-cli
    ${DATADIR}/kestrelle/kestrelle.hlp
    ${DATADIR}/applications/kestrelle.desktop
    ${DATADIR}/icons/hicolor/16x16/apps/kestrelle.png
    ${DATADIR}/icons/hicolor/32x32/apps/kestrelle.png
    ${DATADIR}/icons/hicolor/scalable/apps/kestrelle.svg
    ${DATADIR}/icons/hicolor/scalable/mimetypes/application-x-kestrelle-protected.svg
    ${DATADIR}/icons/hicolor/scalable/mimetypes/application-x-age-encrypted.svg
    ${DATADIR}/mime/packages/kestrelle.xml
    ${DATADIR}/metainfo/org.kestrelle.kestrelle.metainfo.xml
    ${DATADIR}/man/man1/kestrelle.1.gz
    ${DATADIR}/man/man1/kestrelle-cli.1.gz
    ${DATADIR}/bash-completion/completions/kestrelle-cli
    ${DATADIR}/doc/kestrelle/copyright
    ${DATADIR}/doc/kestrelle/changelog.gz
)
set(missing "")
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        list(APPEND missing ${file})
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(missing)
    message(FATAL_ERROR "not installed: ${missing}")
endif()
