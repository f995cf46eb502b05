# SPDX-License-Identifier: MIT
# Qt's headers take about two thirds of the compile time of every file that includes them, and
# GoogleTest's a good part of every test's: the targets made mostly of such files parse them
# once, not once per file.

set(kestrelle_qt_headers <QtWidgets> <QtPrintSupport>)
set(kestrelle_qt_test_headers ${kestrelle_qt_headers} <QtTest> <gtest/gtest.h>)

if(TARGET kestrelle_platform_qt)
    target_precompile_headers(kestrelle_platform_qt PRIVATE ${kestrelle_qt_headers})
endif()
foreach(target qt_platform_tests qt_document_tests qt_program_tests)
    if(TARGET ${target})
        target_precompile_headers(${target} PRIVATE ${kestrelle_qt_test_headers})
    endif()
endforeach()
foreach(target age_tests cli_tests dialog_tests editor_tests engine_tests rich_text_tests)
    if(TARGET ${target})
        target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    endif()
endforeach()
