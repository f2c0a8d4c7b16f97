# `make install`: installs the build as `cmake --install` does, then writes down for
# `make uninstall` where it went and every file it wrote, each with its SHA-256:
#
#   DESTDIR=STAGE cmake -DBUILD=DIR -DPREFIX=DIR -DRECORD=FILE -P packaging/install.cmake
#
# The record (see uninstall.sh, which reads it):
#   destdir=STAGE          absolute, empty for a live installation
#   prefix=PREFIX          absolute
#   SHA-256  PATH          one line per file; PATH as under PREFIX, without the stage (for
#                          a link, the SHA-256 of the path it holds)
#
# The list is the one this run of the build's install script gathered: CMake's own
# install_manifest.txt is written again by every installation from the build tree, the
# tests' included, so a copy of it taken afterwards may be another installation's.
cmake_minimum_required(VERSION 3.25)

foreach(variable BUILD PREFIX RECORD)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "install.cmake needs -D${variable}=...")
  endif()
endforeach()

# Relative folders are taken from where make runs, and kept absolute, so that the record
# names the same places wherever uninstall is run from.
function(absolute_folder variable)
  set(path "${${variable}}")
  if(NOT path STREQUAL "")
    cmake_path(ABSOLUTE_PATH path NORMALIZE)
    string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  endif()
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()

set(destdir "$ENV{DESTDIR}")
absolute_folder(destdir)
absolute_folder(PREFIX)
# A CMake list cannot hold these, and the record is one path a line.
foreach(path IN ITEMS "${destdir}" "${PREFIX}")
  if(path MATCHES "[;\n]")
    message(FATAL_ERROR "cannot install into a path with a semicolon or a line end: ${path}")
  endif()
endforeach()

set(ENV{DESTDIR} "${destdir}")
set(CMAKE_INSTALL_PREFIX "${PREFIX}")
include("${BUILD}/cmake_install.cmake")
if(NOT CMAKE_INSTALL_MANIFEST_FILES)
  message(FATAL_ERROR "the installation of ${BUILD} listed no file; nothing recorded")
endif()

if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" earlier LIMIT_COUNT 2)
  if(NOT earlier STREQUAL "destdir=${destdir};prefix=${PREFIX}")
    string(REPLACE ";" " " earlier "${earlier}")
    message(STATUS "make uninstall now removes this installation, no longer the one "
                   "recorded before (${earlier})")
  endif()
endif()

set(text "destdir=${destdir}\nprefix=${PREFIX}\n")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(IS_SYMLINK "${destdir}${file}")
    file(READ_SYMLINK "${destdir}${file}" target)
    string(SHA256 sum "${target}")
  else()
    file(SHA256 "${destdir}${file}" sum)
  endif()
  string(APPEND text "${sum}  ${file}\n")
endforeach()
# Written whole, then put in place: an interrupted run leaves the last record as it was.
file(WRITE "${RECORD}.new" "${text}")
file(RENAME "${RECORD}.new" "${RECORD}")
