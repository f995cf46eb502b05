# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules that cmake --install follows, so that
# the package and an install from source put the same files in the same places. dpkg-shlibdeps
# finds the libraries the programs link; what they load or use otherwise is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestrelle authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor that protects and encrypts text files")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrelle is a small desktop text editor joined to a password protection\n"
    "facility. It opens plain text in any common encoding and RTF documents, and\n"
    "saves text back in the form it was read in.\n"
    "\n"
    "It turns a text file into a protected .kst file, which keeps the text from a\n"
    "casual reader only, and encrypts text files with a passphrase in the age\n"
    "format, which the standard age tool reads too. The command kestrelle-cli does\n"
    "the same from a terminal or a script.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(KESTRELLE_PACKAGE_MAINTAINER "Kestrelle developers <developers@kestrelle.org>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")
set(CPACK_PACKAGE_CONTACT ${KESTRELLE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KESTRELLE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrelle.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows name fonts that fonts-liberation's faces stand in for, and Qt loads its window
# system plugin and the SVG icon engine that draws the pictures (libqt6svg6) at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libqt6svg6, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "age")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian's tools expect the package's files and folders to be writable by their owner only.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
