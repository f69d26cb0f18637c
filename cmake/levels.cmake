# The levels of the program, written once. src/CMakeLists.txt adds the
# folders in this order (those that exist and have a CMakeLists.txt) and
# checks that each library links only libraries of lower levels;
# cmake/levelcheck.cmake checks every include of src/ against it on every
# build.
#
# One entry per level, lowest first; an entry names the folders under src/
# that make up the level (platform/db is the layer db inside platform/).
# A source may include the headers of its own folder and of lower levels,
# never of a higher level, and not of another folder of its own level
# unless TV_LEVEL_PAIRS below allows that pair. A folder under src/ that is
# in no level fails the build: a new subsystem is added here first (docs/layout.md,
# "Where a new subsystem goes"). A folder declared here that does not exist
# yet is skipped.
#
# Technology low, business high: the platform layers know nothing of the
# subsystems. crypto keeps its key in the settings stores, so settings sits
# below it; the report engine and the script interpreter come above ui (a
# report shows a preview and evaluates script expressions, a script calls
# dialogs) and below the core, whose e-mail routine, like reporting and
# scripting, uses them.
set(TV_LEVELS
  "platform/db"
  "platform/settings"
  "platform/crypto platform/os platform/net"
  "platform/ui"
  "platform/script"
  "platform/report"
  "core"
  "common"
  "setup reporting"
  "items crm"
  "documents"
  "sales purchasing inventory jobs production invoicing pos service"
  "scripting customscreens"
  "app")

# Includes allowed between two folders of one level, each "from -> to": the
# first may include the second's headers (the other way stays refused). Two
# subsystems of one level that need each other are better served by moving
# what they share down a level; a pair here says why it cannot be.
# The custom screens register the script families and run them; scripting
# reaches a screen only through the host context a screen declares.
set(TV_LEVEL_PAIRS "customscreens -> scripting")

# Reads the lists above (or the ones a levels file given to the check sets):
# TV_LEVEL_FOLDERS, every folder lowest level first; TV_LEVEL_OF_<folder>,
# its level's number; TV_LEVEL_PAIR_<from>_TO_<to> for each allowed pair.
# Fails on a folder named twice and on a pair that is not of one level.
macro(tv_read_levels)
  set(TV_LEVEL_FOLDERS "")
  set(_tv_index 0)
  foreach(_tv_level IN LISTS TV_LEVELS)
    string(REGEX REPLACE "[ \t]+" ";" _tv_folders "${_tv_level}")
    foreach(_tv_folder IN LISTS _tv_folders)
      if(_tv_folder STREQUAL "")
        continue()
      endif()
      if(DEFINED TV_LEVEL_OF_${_tv_folder})
        message(FATAL_ERROR "cmake/levels.cmake names the folder ${_tv_folder} twice")
      endif()
      set(TV_LEVEL_OF_${_tv_folder} ${_tv_index})
      list(APPEND TV_LEVEL_FOLDERS ${_tv_folder})
    endforeach()
    math(EXPR _tv_index "${_tv_index} + 1")
  endforeach()
  foreach(_tv_pair IN LISTS TV_LEVEL_PAIRS)
    if(NOT _tv_pair MATCHES "^[ \t]*([^ \t]+)[ \t]*->[ \t]*([^ \t]+)[ \t]*$")
      message(FATAL_ERROR "cmake/levels.cmake: the pair \"${_tv_pair}\" is not written \"from -> to\"")
    endif()
    set(_tv_from ${CMAKE_MATCH_1})
    set(_tv_to ${CMAKE_MATCH_2})
    if(NOT DEFINED TV_LEVEL_OF_${_tv_from} OR NOT DEFINED TV_LEVEL_OF_${_tv_to}
       OR NOT TV_LEVEL_OF_${_tv_from} EQUAL TV_LEVEL_OF_${_tv_to})
      message(FATAL_ERROR "cmake/levels.cmake: the pair \"${_tv_pair}\" is not two folders of one level")
    endif()
    set(TV_LEVEL_PAIR_${_tv_from}_TO_${_tv_to} TRUE)
  endforeach()
endmacro()

# The library of a folder: tv_ and the folder with "_" for "/"
# (tv_platform_db, tv_items).
function(tv_level_library folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} tv_${name} PARENT_SCOPE)
endfunction()

# What the rule says of FROM (a folder) using TO (another folder): "higher"
# when TO is of a higher level, "same" when it is of FROM's own level and the
# pair is not allowed, blank when the use is allowed.
function(tv_level_verdict from to out)
  set(verdict "")
  if(NOT to STREQUAL from)
    if(TV_LEVEL_OF_${to} GREATER TV_LEVEL_OF_${from})
      set(verdict higher)
    elseif(TV_LEVEL_OF_${to} EQUAL TV_LEVEL_OF_${from} AND NOT TV_LEVEL_PAIR_${from}_TO_${to})
      set(verdict same)
    endif()
  endif()
  set(${out} "${verdict}" PARENT_SCOPE)
endfunction()
