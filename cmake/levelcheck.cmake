# The level rule, checked against the levels of cmake/levels.cmake:
# - every folder under the source folder belongs to a level;
# - a source file never includes a header of a higher level (a lower level
#   reaches a higher one only through an interface it declares itself,
#   core/providers.h, implemented above and installed by app/);
# - nor a header of another folder of its own level, unless the levels file
#   allows that pair (TV_LEVEL_PAIRS).
# The platform layers are levels of their own (platform/db, platform/ui …).
#
#   cmake -DROOT=<folder holding the subsystem folders> [-DLEVELS=<levels file>] -P levelcheck.cmake
#
# Fails, naming the rule, the file and the header, when one breaks it.

cmake_minimum_required(VERSION 3.25)

if(NOT LEVELS)
  set(LEVELS "${CMAKE_CURRENT_LIST_DIR}/levels.cmake")
  set(levels_name "cmake/levels.cmake")
else()
  set(levels_name "${LEVELS}")
endif()
include("${LEVELS}")
tv_read_levels()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "levelcheck: ROOT must name the source folder")
endif()

# The folders that only hold declared folders (platform/ holds the platform
# layers) and no files of their own.
set(holders "")
foreach(folder IN LISTS TV_LEVEL_FOLDERS)
  string(REGEX MATCHALL "[^/]+" parts "${folder}")
  set(prefix "")
  list(POP_BACK parts)
  foreach(part IN LISTS parts)
    string(APPEND prefix "${part}")
    list(APPEND holders "${prefix}")
    string(APPEND prefix "/")
  endforeach()
endforeach()

# Every folder belongs to a level, or holds only folders that do.
set(unknown "")
set(pending "")
file(GLOB top RELATIVE "${ROOT}" LIST_DIRECTORIES true "${ROOT}/*")
foreach(entry IN LISTS top)
  if(IS_DIRECTORY "${ROOT}/${entry}")
    list(APPEND pending "${entry}")
  endif()
endforeach()
while(pending)
  list(POP_FRONT pending dir)
  get_filename_component(name "${dir}" NAME)
  if(name MATCHES "^\\." OR DEFINED TV_LEVEL_OF_${dir})
    continue()
  endif()
  if(NOT dir IN_LIST holders)
    string(APPEND unknown "\n    ${dir}/ is in no level: add it to ${levels_name}")
    continue()
  endif()
  file(GLOB children RELATIVE "${ROOT}" LIST_DIRECTORIES true "${ROOT}/${dir}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${ROOT}/${child}")
      list(APPEND pending "${child}")
    else()
      get_filename_component(name "${child}" NAME)
      if(NOT name MATCHES "^\\.")
        string(APPEND unknown "\n    ${child} is in no level: it belongs in a folder of ${levels_name}")
      endif()
    endif()
  endforeach()
endwhile()

# The declared folder a path (relative to ROOT) lies in: its own folder or
# the nearest one above it; blank for none.
function(folder_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  while(dir)
    if(DEFINED TV_LEVEL_OF_${dir})
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp" "${ROOT}/*.inc")
set(upward "")
set(sideways "")
foreach(file IN LISTS files)
  folder_of("${file}" own)
  if(own STREQUAL "")
    continue() # the files of the source folder itself (pch.h), or one of an unknown folder
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  if(NOT lines)
    continue()
  endif()
  get_filename_component(here "${file}" DIRECTORY)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
      # <items/master/itempricing.h> is read as "items/master/itempricing.h"
      # when its first part is a folder of the source folder; any other
      # (<QString>, <firebird/Interface.h>) is the compiler's.
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" first "${header}")
      if(NOT IS_DIRECTORY "${ROOT}/${first}")
        continue()
      endif()
      set(path "${header}")
    else()
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue() # beside the including file
      endif()
      # As the compiler looks: beside the including file first, then from the
      # source folder.
      set(path "${header}")
      if(EXISTS "${ROOT}/${here}/${header}")
        cmake_path(SET path NORMALIZE "${here}/${header}")
      endif()
    endif()
    folder_of("${path}" target)
    if(target STREQUAL "")
      continue()
    endif()
    tv_level_verdict(${own} ${target} verdict)
    if(verdict STREQUAL "higher")
      string(APPEND upward "\n    ${file} (${own}) includes \"${header}\" of the higher level ${target}")
    elseif(verdict STREQUAL "same")
      string(APPEND sideways "\n    ${file} (${own}) includes \"${header}\" of ${target}, of the same level")
    endif()
  endforeach()
endforeach()

set(broken "")
if(unknown)
  string(APPEND broken "\n  Unknown folder: every folder under src/ belongs to a level of ${levels_name} "
    "(docs/layout.md, \"Where a new subsystem goes\").${unknown}")
endif()
if(upward)
  string(APPEND broken "\n  Upward include: a lower level never includes a higher level's headers; "
    "it reaches a higher level only through an interface it declares itself, "
    "implemented above and installed by app/ (core/providers.h).${upward}")
endif()
if(sideways)
  string(APPEND broken "\n  Include within a level: two folders of one level include nothing of each other "
    "unless ${levels_name} allows the pair (TV_LEVEL_PAIRS); move what both need down a level.${sideways}")
endif()
if(broken)
  message(FATAL_ERROR "Level rule broken (${levels_name}):${broken}")
endif()
