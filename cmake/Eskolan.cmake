# Precompiled headers shorten a build from scratch (CI). ccache does not cache a compilation
# that uses one, so they are off by default when ccache launches the compiler.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(eskolan_pch_default OFF)
else()
  set(eskolan_pch_default ON)
endif()
option(ESKOLAN_PCH "Precompile the Qt, standard and GoogleTest headers of each target" ${eskolan_pch_default})

# The headers precompiled for a library of QtCore, and for one of widgets.
set(ESKOLAN_PCH_QTCORE <QString> <cstdint> <functional> <memory> <string> <vector>)
set(ESKOLAN_PCH_QTWIDGETS ${ESKOLAN_PCH_QTCORE} <QPainter> <QWidget>)

# eskolan_precompile(target headers...): the target's precompiled headers, when they are on. The
# first target of a set of headers precompiles them; the others reuse its file, which keeps the
# build folder small (one precompiled set of the widget headers weighs about 150 MB).
function(eskolan_precompile target)
  if(NOT ESKOLAN_PCH)
    return()
  endif()
  string(MD5 jeu "${ARGN}")
  get_property(donneur GLOBAL PROPERTY eskolan_pch_${jeu})
  if(donneur)
    target_precompile_headers(${target} REUSE_FROM ${donneur})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY eskolan_pch_${jeu} ${target})
  endif()
endfunction()

# The debug build makes its libraries shared: the test programs then hold only their own code
# instead of a copy of every library each, which keeps the build folder small and the links short.
# The optimised build (the program as installed, the benchmarks) keeps them static.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(eskolan_shared_default ON)
else()
  set(eskolan_shared_default OFF)
endif()
option(ESKOLAN_SHARED "Build the project's libraries as shared libraries" ${eskolan_shared_default})
if(ESKOLAN_SHARED)
  set(ESKOLAN_LIBRARY_TYPE SHARED)
else()
  set(ESKOLAN_LIBRARY_TYPE STATIC)
endif()

# eskolan_library(name LIBS deps... SOURCES files... [PRECOMPILE headers...]): a library of the
# listed files. The headers are listed too, so that AUTOMOC follows a header that gains
# Q_OBJECT.
function(eskolan_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;PRECOMPILE" ${ARGN})
  add_library(${name} ${ESKOLAN_LIBRARY_TYPE} ${ARG_SOURCES})
  # No "<name>_EXPORTS" macro: nothing reads it, and it would make each library's precompiled
  # headers unusable by the others.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  eskolan_precompile(${name} ${ARG_PRECOMPILE})
endfunction()
