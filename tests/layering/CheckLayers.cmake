# Checks that the includes of src/ keep to the layering the libraries declare:
#
#   cmake -DLAYERS=<build>/layers.cmake -DSOURCE_ROOT=<source>/src -P CheckLayers.cmake
#
# A file belongs to the library that compiles it; a header to the library whose
# sources share its folder. An include "a/b.h" must name a header of the file's own
# library or of a library it links, directly or through others, and the libraries'
# links must form no cycle. Fails with one line per offending include.
cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_ROOT ${SOURCE_ROOT} ABSOLUTE)
include(${LAYERS})

# The library of each folder that holds a library's sources (the executable's folder
# is also a library's, so sources are matched by file first).
foreach(library IN LISTS LAYER_LIBRARIES)
    foreach(file IN LISTS LAYER_${library}_FILES)
        set(OWNER_${file} ${library})
        get_filename_component(folder ${file} DIRECTORY)
        if(NOT DEFINED FOLDER_${folder} AND NOT library STREQUAL "maruclock")
            set(FOLDER_${folder} ${library})
        endif()
    endforeach()
endforeach()

# Every library a library may use: itself and what it links, transitively; a
# library reached from itself is a cycle.
set(failures "")
foreach(library IN LISTS LAYER_LIBRARIES)
    set(reach ${LAYER_${library}_DEPENDS})
    set(seen "")
    while(reach)
        list(POP_FRONT reach next)
        if(next IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${next})
        list(APPEND reach ${LAYER_${next}_DEPENDS})
    endwhile()
    if(library IN_LIST seen)
        string(APPEND failures "cycle: ${library} links itself through ${seen}\n")
    endif()
    set(USES_${library} ${library} ${seen})
endforeach()

file(GLOB_RECURSE files ${SOURCE_ROOT}/*.h ${SOURCE_ROOT}/*.cpp)
foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    if(DEFINED OWNER_${file})
        set(library ${OWNER_${file}})
    elseif(DEFINED FOLDER_${folder})
        set(library ${FOLDER_${folder}})
    else()
        string(APPEND failures "${file}: in no library's folder\n")
        continue()
    endif()
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        if(EXISTS ${folder}/${header})
            set(target ${folder}/${header})
        else()
            set(target ${SOURCE_ROOT}/${header})
        endif()
        get_filename_component(target_folder ${target} DIRECTORY)
        if(NOT DEFINED FOLDER_${target_folder})
            string(APPEND failures "${file}: includes ${header}, which is in no library\n")
        elseif(NOT FOLDER_${target_folder} IN_LIST USES_${library})
            string(APPEND failures "${file}: ${library} includes ${header} of ${FOLDER_${target_folder}}, which it does not link\n")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "The includes break the layering:\n${failures}")
endif()
list(LENGTH files checked)
message(STATUS "layering: ${checked} files keep to the libraries' links, which form no cycle")
