# SPDX-License-Identifier: GPL-3.0-or-later
# The include graph of src/core: which folder may include which. core/common
# is the floor and includes nothing above it; the subsystems build on
# core/common and on no other subsystem but the ones listed, and never on
# core/state: an engine or a report takes typed values. core/state, the
# shared values of the screens and the adapters that read and write them,
# stands above them all and may include any of them.
# Run as: cmake -DSOURCE_DIR=<src/core> -P include_graph.cmake
cmake_minimum_required(VERSION 3.25)

set(subsystems charts growth import ledger loans networth retirement)
set(allowed_common common)
set(allowed_state common state ${subsystems})
foreach(folder ${subsystems})
  set(allowed_${folder} common ${folder})
endforeach()
# Imported statements become ledger records through the ledger's rules.
list(APPEND allowed_import ledger)

set(failures "")
file(GLOB folders RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND failures "core/${folder}: a folder the include graph does not know\n")
    continue()
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"core/")
    foreach(line ${includes})
      string(REGEX REPLACE ".*\"core/([^/\"]+)/.*" "\\1" target "${line}")
      if(NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND failures "core/${shown} includes core/${target}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Include arrows against the layers of src/core:\n${failures}")
endif()
