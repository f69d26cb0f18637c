# The program's levels with one include within a level allowed, for the
# check's fixture of that case.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/levels.cmake)
set(TV_LEVEL_PAIRS "items -> crm")
