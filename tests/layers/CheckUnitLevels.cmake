# Checks the units of one folder against each other: no loop among their includes, and no more
# levels than allowed.
#   cmake -DROOT=. -DFOLDER=platform/html -DMAX_LEVELS=6 -P CheckUnitLevels.cmake
#
# A unit is X.h with X.cpp; a .cpp without a header of its own belongs to the unit whose header of
# the folder it includes first (HtmlViewerPrinting.cpp is part of HtmlViewer). A unit includes what
# any of its files includes of the folder (`#include "FOLDER/Y.h"`). A unit that includes nothing
# of the folder stands at level 1, any other one above the highest it includes: an include from a
# unit to one at its level or above is a loop. The check prints the units level by level, and
# fails on a loop (naming the units in it) and on more than MAX_LEVELS levels.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT FOLDER OR NOT MAX_LEVELS)
    message(FATAL_ERROR "usage: cmake -DROOT=. -DFOLDER=platform/html -DMAX_LEVELS=6 -P CheckUnitLevels.cmake")
endif()

get_filename_component(dir "${ROOT}/${FOLDER}" ABSOLUTE)
file(GLOB headers RELATIVE "${dir}" "${dir}/*.h")
file(GLOB sources RELATIVE "${dir}" "${dir}/*.cpp")
if(NOT headers)
    message(FATAL_ERROR "${dir} holds no header")
endif()

set(units "")
foreach(header IN LISTS headers)
    string(REGEX REPLACE "\\.h$" "" unit "${header}")
    list(APPEND units "${unit}")
    set(includes_${unit} "")
endforeach()

# The units a file includes, in their order.
function(included_units file out)
    file(STRINGS "${dir}/${file}" lines REGEX "^#include \"${FOLDER}/[A-Za-z0-9_]+\\.h\"")
    set(found "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^#include \"${FOLDER}/([A-Za-z0-9_]+)\\.h\".*" "\\1" unit "${line}")
        list(APPEND found "${unit}")
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(file IN LISTS headers sources)
    string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${file}")
    included_units("${file}" found)
    if(NOT unit IN_LIST units)
        if(NOT found)
            message(FATAL_ERROR "${FOLDER}/${file} has no header of its own and includes none of the folder")
        endif()
        list(GET found 0 unit)
    endif()
    list(APPEND includes_${unit} ${found})
endforeach()

foreach(unit IN LISTS units)
    list(REMOVE_DUPLICATES includes_${unit})
    list(REMOVE_ITEM includes_${unit} "${unit}")
    foreach(included IN LISTS includes_${unit})
        if(NOT included IN_LIST units)
            message(FATAL_ERROR "${unit} includes ${FOLDER}/${included}.h, which is not there")
        endif()
    endforeach()
    set(level_${unit} 1)
endforeach()

# Each pass lifts every unit above what it includes; without a loop, as many passes as units settle
# every level, and a unit still rising after that stands in a loop.
list(LENGTH units count)
foreach(pass RANGE ${count})
    set(changed FALSE)
    foreach(unit IN LISTS units)
        set(level 1)
        foreach(included IN LISTS includes_${unit})
            math(EXPR above "${level_${included}} + 1")
            if(above GREATER level)
                set(level ${above})
            endif()
        endforeach()
        if(NOT level EQUAL level_${unit})
            set(level_${unit} ${level})
            set(changed TRUE)
        endif()
    endforeach()
endforeach()

set(looping "")
set(top 1)
foreach(unit IN LISTS units)
    if(level_${unit} GREATER count)
        list(APPEND looping "${unit}")
    elseif(level_${unit} GREATER top)
        set(top ${level_${unit}})
    endif()
endforeach()

foreach(level RANGE ${top} 1 -1)
    set(at "")
    foreach(unit IN LISTS units)
        if(level_${unit} EQUAL level)
            list(APPEND at "${unit}")
        endif()
    endforeach()
    if(at)
        list(JOIN at " " at)
        message(STATUS "${level}: ${at}")
    endif()
endforeach()

if(looping)
    list(JOIN looping ", " looping)
    message(FATAL_ERROR "${FOLDER}: these units include each other in a loop, or include one that does: ${looping}")
endif()
if(top GREATER MAX_LEVELS)
    message(FATAL_ERROR "${FOLDER} has ${top} levels of units, more than ${MAX_LEVELS}")
endif()
