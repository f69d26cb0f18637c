# Runs the level check (CHECK) on one fixture tree of this folder, chosen by
# CASE, and compares its verdict and message with what the rule says:
#
#   cmake -DCASE=<case> -DCHECK=<levelcheck.cmake> -P levelcheck_test.cmake
#
# Each case: the fixture, the levels file (blank: the program's own), the
# lines the message must hold and the texts it must not (includes the rule
# allows).
set(here "${CMAKE_CURRENT_LIST_DIR}")
set(levels "")
if(CASE STREQUAL "upward")
  # A common source including an items header.
  set(fixture upward)
  set(expected
    "Upward include: a lower level never includes a higher level's headers"
    "common/upward.cpp (common) includes \"items/itemservices.h\" of the higher level items")
  set(absent "core/maindm.h")
elseif(CASE STREQUAL "samelevel")
  # items and crm, one level, including each other.
  set(fixture samelevel)
  set(expected
    "Include within a level: two folders of one level include nothing of each other unless cmake/levels.cmake allows the pair"
    "items/sideways.cpp (items) includes \"crm/crmservices.h\" of crm, of the same level"
    "crm/backwards.cpp (crm) includes \"items/itemservices.h\" of items, of the same level")
  set(absent "common/lookupeditors.h" "Upward include")
elseif(CASE STREQUAL "allowedpair")
  # The same tree with "items -> crm" allowed: the other way stays refused.
  set(fixture samelevel)
  set(levels "${here}/pairs.cmake")
  set(expected "crm/backwards.cpp (crm) includes \"items/itemservices.h\" of items, of the same level")
  set(absent "items/sideways.cpp")
elseif(CASE STREQUAL "angle")
  # A common source including an items header in angle brackets; the
  # compiler's own headers in angle brackets stay allowed.
  set(fixture angle)
  set(expected
    "Upward include: a lower level never includes a higher level's headers"
    "common/angle.cpp (common) includes \"items/itemservices.h\" of the higher level items")
  set(absent "QString" "firebird/Interface.h" "core/maindm.h")
elseif(CASE STREQUAL "unknownfolder")
  # src/email/, in no level.
  set(fixture unknownfolder)
  set(expected
    "Unknown folder: every folder under src/ belongs to a level of cmake/levels.cmake"
    "email/ is in no level: add it to cmake/levels.cmake")
  set(absent "common/" "Upward include")
else() # platformlayers
  # The database layer including the user interface layer above it.
  set(fixture platformlayers)
  set(expected
    "Upward include: a lower level never includes a higher level's headers"
    "platform/db/upward.cpp (platform/db) includes \"platform/ui/dbgrid.h\" of the higher level platform/ui")
  set(absent "downward.cpp" "Include within a level")
endif()

set(args -DROOT=${here}/${fixture})
if(levels)
  list(APPEND args -DLEVELS=${levels})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} ${args} -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the level check passed the fixture ${fixture}, which breaks the rule")
endif()
foreach(line IN LISTS expected)
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the level check's message lacks \"${line}\":\n${text}")
  endif()
endforeach()
foreach(line IN LISTS absent)
  string(FIND "${text}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the level check refused what the rule allows (\"${line}\"):\n${text}")
  endif()
endforeach()
