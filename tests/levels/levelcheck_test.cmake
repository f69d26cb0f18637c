# Runs the level check on a tree with one upward include (a common source
# including an items header): the check must fail, name the rule and the
# file, and leave the downward include alone.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the level check passed a common source that includes items/itemservices.h")
endif()
foreach(expected
    "Level rule broken: a lower level never includes a higher level's headers"
    "common/upward.cpp (common) includes \"items/itemservices.h\" of the higher level items")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the level check's message lacks \"${expected}\":\n${text}")
  endif()
endforeach()
string(FIND "${text}" "core/maindm.h" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the level check refused a downward include:\n${text}")
endif()
