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

# eskolan_precompile(target headers...): the target's precompiled headers, when they are on.
function(eskolan_precompile target)
  if(ESKOLAN_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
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
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  eskolan_precompile(${name} ${ARG_PRECOMPILE})
endfunction()
