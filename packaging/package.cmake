# `make package`: a Debian package of what `make install` installs, under /usr. Its
# dependencies are worked out by dpkg-shlibdeps from the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vorlan, Incorporated")
# The synopsis must not begin with the package's own name (Debian's rule).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalog of Vorlan trimming potentiometers for the terminal")
# The long description in lines of at most 80 characters, as Debian shows it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "The KESTRAVON Catalog: a full-screen, keyboard-driven catalog of trimming\n"
    "potentiometers: parametric selection, part number, cross reference and ZIP code\n"
    "look-ups, and an information form. Also kestravon-query, the catalog from the\n"
    "command line, and kestravon-data, which builds and checks catalogs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KESTRAVON Catalog developers <catalog@vorlan.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Regular expressions, written into CPackConfig.cmake: the backslash escaped once more.
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
include(CPack)
