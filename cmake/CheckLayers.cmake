# Refuses an include that runs up the layers of src/. Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -P cmake/CheckLayers.cmake
#
# The subsystems, from the top down:
#   app, tools  ->  learning, workspace, desktop  ->  speech  ->  widgets  ->  core
#   server      ->  speech, core (the rules only: the server has no windows)
# A subsystem includes itself and the ones below it, never one beside it: learning and
# workspace do not include each other, and only app includes desktop. speech sits below
# learning and workspace, which speak expressions; desktop may use it for the voice pages.
# Inside a subsystem, the three libraries are layers too: <sub>/ (verbo_core) includes
# neither platform/ nor ui/, <sub>/platform/ includes no ui/. tools/ links verbo_core alone.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<top of the tree>")
endif()

set(allowed_core core)
set(allowed_widgets core widgets)
set(allowed_speech core widgets speech)
set(allowed_desktop core widgets speech desktop)
set(allowed_workspace core widgets speech workspace)
set(allowed_learning core widgets speech learning)
set(allowed_app core widgets speech desktop workspace learning app)
set(allowed_tools core widgets speech workspace learning tools)
set(allowed_server core speech server)
set(subsystems core widgets speech desktop workspace learning app tools server)

# The library level of a path below src/: 0 rules, 1 platform adapters, 2 windows.
function(level_of path out)
  if(path MATCHES "^[^/]+/ui/")
    set(${out} 2 PARENT_SCOPE)
  elseif(path MATCHES "^[^/]+/platform/")
    set(${out} 1 PARENT_SCOPE)
  elseif(path MATCHES "^app/" OR path STREQUAL "server/main.cpp")
    set(${out} 2 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults "")
foreach(file IN LISTS sources)
  string(REGEX MATCH "^[^/]+" sub "${file}")
  if(NOT sub IN_LIST subsystems)
    list(APPEND faults "${file}: not in a known subsystem folder")
    continue()
  endif()
  level_of("${file}" level)
  if(sub STREQUAL "tools")
    set(level 0)
  endif()
  # The server has rules and its HTTP front, never a window.
  if(file MATCHES "^server/ui/")
    list(APPEND faults "${file}: the server has no windows")
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+" target_sub "${target}")
    if(NOT target MATCHES "/" OR NOT target_sub IN_LIST subsystems)
      continue() # a header beside the file, or a generated one
    endif()
    if(NOT target_sub IN_LIST allowed_${sub})
      list(APPEND faults "src/${file} includes ${target}: ${sub}/ may not use ${target_sub}/")
      continue()
    endif()
    level_of("${target}" target_level)
    if(sub STREQUAL "server" AND NOT target_sub STREQUAL "server" AND target_level GREATER 0)
      list(APPEND faults "src/${file} includes ${target}: the server uses only the rules of ${target_sub}/")
      continue()
    endif()
    if(target_level GREATER level)
      list(APPEND faults "src/${file} includes ${target}: a library below may not use the one above")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${count} includes run up the layers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "layers: ${count} files checked, no include runs up")
