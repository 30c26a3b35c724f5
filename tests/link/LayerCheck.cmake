# Fails when a folder of the link includes one that is not below it, or when a part built for WebAssembly (the
# editor core, the page) includes the link's system backends. Each folder may include itself and these:
#   protocol  nothing of the link
#   rollout, doubles, locks, win32  protocol
#   sockets, hidapi  locks, protocol
#   system  every backend: sockets, hidapi, win32, locks, protocol
# protocol, rollout and doubles are the core (zarvo_link_core), which is all a WebAssembly build has.
# Includes of the link name their folder ("protocol/CKBIO.h"), inside the link too, so that each is checked.
# Usage: cmake -DLINK_SOURCE_DIR=<src/link> -DCORE_USERS="<src/editor;src/web>" -P LayerCheck.cmake
cmake_minimum_required(VERSION 3.25)
set(below_protocol "")
set(below_rollout protocol)
set(below_doubles protocol)
set(below_locks protocol)
set(below_win32 protocol)
set(below_sockets locks protocol)
set(below_hidapi locks protocol)
set(below_system sockets hidapi win32 locks protocol)
set(core_folders protocol rollout doubles)

get_filename_component(LINK_SOURCE_DIR "${LINK_SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${LINK_SOURCE_DIR}")
  message(FATAL_ERROR "LINK_SOURCE_DIR is not a folder: ${LINK_SOURCE_DIR}")
endif()
set(faults)
file(GLOB loose_files LIST_DIRECTORIES false RELATIVE "${LINK_SOURCE_DIR}" "${LINK_SOURCE_DIR}/*.cpp"
     "${LINK_SOURCE_DIR}/*.h")
foreach(loose ${loose_files})
  list(APPEND faults "${loose}: a source file outside the folders")
endforeach()

# The link's own headers by file name, to tell an include that leaves out its folder.
file(GLOB_RECURSE headers RELATIVE "${LINK_SOURCE_DIR}" "${LINK_SOURCE_DIR}/*.h")
set(header_names)
foreach(header ${headers})
  get_filename_component(name "${header}" NAME)
  list(APPEND header_names "${name}")
endforeach()

# check_includes(FILE FOLDER ALLOWED...): every include of the link in FILE names its folder, and that folder is
# FOLDER or one of ALLOWED.
set(checked 0)
function(check_includes file shown folder)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  set(found ${faults})
  set(count ${checked})
  set(allowed ${ARGN})
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(included MATCHES "^([^/]+)/" AND EXISTS "${LINK_SOURCE_DIR}/${included}")
      set(target "${CMAKE_MATCH_1}")
      math(EXPR count "${count} + 1")
      if(NOT target STREQUAL folder AND NOT target IN_LIST allowed)
        if(folder)
          list(APPEND found "${shown}: includes ${target}/, which is not below ${folder}/")
        else()
          list(APPEND found "${shown}: includes ${target}/, which is not in the link's core")
        endif()
      endif()
    elseif(NOT included MATCHES "/" AND included IN_LIST header_names)
      math(EXPR count "${count} + 1")
      list(APPEND found "${shown}: includes ${included} without its folder")
    elseif(included MATCHES "\\.\\./")
      list(APPEND found "${shown}: includes ${included} by a relative path")
    endif()
  endforeach()
  set(faults ${found} PARENT_SCOPE)
  set(checked ${count} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${LINK_SOURCE_DIR}" "${LINK_SOURCE_DIR}/*.cpp" "${LINK_SOURCE_DIR}/*.h")
foreach(source ${sources})
  if(NOT source MATCHES "/")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT DEFINED below_${folder})
    list(APPEND faults "${source}: folder '${folder}' has no place in the layers")
    continue()
  endif()
  check_includes("${LINK_SOURCE_DIR}/${source}" "${source}" "${folder}" ${below_${folder}})
endforeach()

# The parts built for WebAssembly see the link's core only.
foreach(user ${CORE_USERS})
  get_filename_component(user "${user}" ABSOLUTE)
  if(NOT IS_DIRECTORY "${user}")
    message(FATAL_ERROR "Not a folder: ${user}")
  endif()
  file(GLOB_RECURSE user_sources "${user}/*.cpp" "${user}/*.h")
  foreach(source ${user_sources})
    file(RELATIVE_PATH shown "${LINK_SOURCE_DIR}/.." "${source}")
    check_includes("${source}" "${shown}" "" ${core_folders})
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "Includes against the link's layers:\n  ${report}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "No include of the link found under ${LINK_SOURCE_DIR}")
endif()
message(STATUS "${checked} includes of the link's folders, all downward")
