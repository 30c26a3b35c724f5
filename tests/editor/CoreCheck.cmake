# Fails when the editor core includes a Qt header or a file of the Qt front end, or when one of its folders includes
# a folder above it (the same layers as the front end's, tests/ui/LayerCheck.cmake).
# The link's headers name their folders too ("protocol/KeyboardLink.h"); which of them the core may include is the
# link's check (tests/link/LayerCheck.cmake).
# Usage: cmake -DCORE_SOURCE_DIR=<src/editor> -DFRONT_END_DIR=<src/ui> -DLINK_SOURCE_DIR=<src/link> -P CoreCheck.cmake
get_filename_component(CORE_SOURCE_DIR "${CORE_SOURCE_DIR}" ABSOLUTE)
get_filename_component(FRONT_END_DIR "${FRONT_END_DIR}" ABSOLUTE)
get_filename_component(LINK_SOURCE_DIR "${LINK_SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${CORE_SOURCE_DIR}" OR NOT IS_DIRECTORY "${FRONT_END_DIR}" OR NOT IS_DIRECTORY "${LINK_SOURCE_DIR}")
  message(FATAL_ERROR "CORE_SOURCE_DIR, FRONT_END_DIR or LINK_SOURCE_DIR is not a folder: ${CORE_SOURCE_DIR} "
                      "${FRONT_END_DIR} ${LINK_SOURCE_DIR}")
endif()
file(GLOB_RECURSE sources RELATIVE "${CORE_SOURCE_DIR}" "${CORE_SOURCE_DIR}/*.cpp" "${CORE_SOURCE_DIR}/*.h")
set(faults)
set(checked 0)
foreach(source ${sources})
  file(STRINGS "${CORE_SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    math(EXPR checked "${checked} + 1")
    if(line MATCHES "<Q[A-Za-z]*>" OR line MATCHES "<Qt[A-Za-z]*/" OR line MATCHES "<Qt>")
      list(APPEND faults "${source}: ${line} (Qt)")
    elseif(line MATCHES "\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      # A folder-relative include must name a file of the core: the front end has folders of the same names.
      if(included MATCHES "/" AND NOT EXISTS "${CORE_SOURCE_DIR}/${included}"
         AND NOT EXISTS "${LINK_SOURCE_DIR}/${included}")
        if(EXISTS "${FRONT_END_DIR}/${included}")
          list(APPEND faults "${source}: ${line} (the Qt front end)")
        else()
          list(APPEND faults "${source}: ${line} (not a file of the core)")
        endif()
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "Includes the editor core must not have:\n  ${report}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "No include found under ${CORE_SOURCE_DIR}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DUI_SOURCE_DIR=${CORE_SOURCE_DIR}
                        -P ${CMAKE_CURRENT_LIST_DIR}/../ui/LayerCheck.cmake RESULT_VARIABLE layers)
if(NOT layers EQUAL 0)
  message(FATAL_ERROR "The editor core's folders include against their layers")
endif()
message(STATUS "${checked} includes of the editor core, none of Qt or the Qt front end")
