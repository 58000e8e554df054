# Refuses an include that runs up the layers of app/ (cmake -P, run by the
# build before anything is compiled):
#
#   shell (Qt)                       orvanta_shell, orvanta_app
#   screens of the subsystems (Qt)   orvanta_screens
#   kit (app/ui) | Qt facilities     orvanta_ui | orvanta_platform_qt
#   ----------------------------------------------------------------- no Qt below
#   shell state                      \
#   exam document                     |
#   subsystems' logic, accounts       |  orvanta_core
#   model                             |
#   facility interfaces, stores       |
#   text, theme                      /
#
# A file is a Qt file when it, or the header of the same name beside it,
# includes a Qt header. A file may include what sits in its own layer or
# below; the kit and the Qt facilities do not include each other.

cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(core_rank_text 0)
set(core_rank_theme 0)
set(core_rank_platform 1)
set(core_rank_model 2)
set(core_rank_accounts 3)
set(core_rank_builder 3)
set(core_rank_dragdrop 3)
set(core_rank_exam 3)
set(core_rank_import 3)
set(core_rank_results 3)
set(core_rank_document 4)
set(core_rank_shell 5)

# Qt layers: the kit and the facilities side by side, then the screens, then the shell.
function(qt_rank folder out)
  if(folder STREQUAL "ui" OR folder STREQUAL "platform")
    set(${out} 1 PARENT_SCOPE)
  elseif(folder STREQUAL "shell")
    set(${out} 3 PARENT_SCOPE)
  else()
    set(${out} 2 PARENT_SCOPE)
  endif()
endfunction()

function(includes_qt file out)
  set(found FALSE)
  if(EXISTS "${file}")
    file(STRINGS "${file}" lines REGEX "^#include <Q")
    if(lines)
      set(found TRUE)
    endif()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A Qt file: it or its companion header includes a Qt header.
function(is_qt file out)
  includes_qt("${file}" own)
  get_filename_component(dir "${file}" DIRECTORY)
  get_filename_component(stem "${file}" NAME_WE)
  includes_qt("${dir}/${stem}.h" companion)
  if(own OR companion)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/app/*.h" "${root}/app/*.cpp")
set(problems "")
foreach(source ${sources})
  string(REGEX MATCH "^app/([a-z_]+)/" _ "${source}")
  set(folder "${CMAKE_MATCH_1}")
  if(folder STREQUAL "")
    continue()
  endif()
  is_qt("${root}/${source}" source_qt)
  file(STRINGS "${root}/${source}" lines REGEX "^#include \"app/")
  foreach(line ${lines})
    string(REGEX MATCH "^#include \"(app/([a-z_]+)/[^\"]+)\"" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    set(used "${CMAKE_MATCH_2}")
    if(header STREQUAL "" OR used STREQUAL folder)
      continue()
    endif()
    includes_qt("${root}/${header}" header_qt)
    if(NOT source_qt)
      if(header_qt)
        list(APPEND problems "${source}: a UI-free file includes the Qt header ${header}")
      elseif(NOT DEFINED core_rank_${used} OR NOT DEFINED core_rank_${folder})
        list(APPEND problems "${source}: ${header} is in no known layer")
      elseif(core_rank_${used} GREATER core_rank_${folder})
        list(APPEND problems "${source}: includes ${header} of a higher layer")
      endif()
    elseif(header_qt)
      qt_rank("${folder}" own_rank)
      qt_rank("${used}" used_rank)
      if(used_rank GREATER own_rank OR (used_rank EQUAL 1 AND own_rank EQUAL 1))
        list(APPEND problems "${source}: includes ${header} of a higher or neighbouring layer")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that run up the layers:\n  ${text}")
endif()
