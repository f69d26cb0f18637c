# The level rule: a source file never includes a header of a higher level.
# A lower level reaches a higher one only through an interface it declares
# itself (core/providers.h), implemented above and installed by app/.
#
#   cmake -DROOT=<folder holding the subsystem folders> -P levelcheck.cmake
#
# Fails, naming the rule, the file and the header, when one breaks it.

# Levels, lowest first (the order of src/CMakeLists.txt).
set(levels
  "platform"
  "core"
  "common"
  "setup reporting"
  "items crm"
  "documents"
  "sales purchasing inventory jobs production invoicing pos service"
  "scripting customscreens"
  "app")

set(index 0)
foreach(level IN LISTS levels)
  string(REPLACE " " ";" folders "${level}")
  foreach(folder IN LISTS folders)
    set(level_of_${folder} ${index})
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "levelcheck: ROOT must name the source folder")
endif()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp" "${ROOT}/*.inc")
set(broken "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED level_of_${folder})
    continue()
  endif()
  set(own ${level_of_${folder}})
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(target STREQUAL header OR NOT DEFINED level_of_${target})
      continue()
    endif()
    if(level_of_${target} GREATER own)
      string(APPEND broken
        "\n  ${file} (${folder}) includes \"${header}\" of the higher level ${target}")
    endif()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR
    "Level rule broken: a lower level never includes a higher level's headers; "
    "it reaches a higher level only through an interface it declares itself, "
    "implemented above and installed by app/ (core/providers.h).${broken}")
endif()
