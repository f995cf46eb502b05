# SPDX-License-Identifier: MIT
# Turns a diceware wordlist (dice digits, a tab, a word on each line) into a C++ source that
# holds its words in order, so that the program carries the list and needs no file at run time.
#   cmake -DINPUT=list.txt -DOUTPUT=list.cpp -DHEADER=room/list.h -DNAMESPACE=ns -DFUNCTION=name
#         -P embed_wordlist.cmake
file(STRINGS ${INPUT} lines)
set(words "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[1-6]+\t([a-z-]+)$")
        message(FATAL_ERROR "${INPUT}: not a wordlist line: ${line}")
    endif()
    string(APPEND words "    \"${CMAKE_MATCH_1}\",\n")
endforeach()
get_filename_component(input_name ${INPUT} NAME)
file(WRITE ${OUTPUT}.new "// Made from ${input_name} by embed_wordlist.cmake; do not edit.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

namespace {

constexpr std::string_view kWords[] = {
${words}};

}  // namespace

std::span<const std::string_view> ${FUNCTION}() {
    return kWords;
}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
