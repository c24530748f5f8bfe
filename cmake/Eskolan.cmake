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
# The test programs': GoogleTest and, with widgets, Qt's test module (half of a test file's build
# is these headers).
set(ESKOLAN_PCH_TESTS_SANS_WIDGETS ${ESKOLAN_PCH_QTCORE} <gtest/gtest.h>)
set(ESKOLAN_PCH_TESTS ${ESKOLAN_PCH_QTWIDGETS} <QApplication> <QTest> <QTimer> <QTemporaryDir> <gtest/gtest.h>)

# eskolan_precompile(target [PAR_DOSSIER] headers...): the target's precompiled headers, when they
# are on. The first target of a set of headers precompiles them; the others reuse its file, which
# keeps the build folder small (one precompiled set of the widget headers weighs about 150 MB).
# PAR_DOSSIER: the set is shared only within the current folder, for targets whose definitions
# differ from one folder to the next (Qt's test module defines the folder's own paths).
function(eskolan_precompile target)
  if(NOT ESKOLAN_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "PAR_DOSSIER" "" "" ${ARGN})
  set(entetes ${ARG_UNPARSED_ARGUMENTS})
  set(cle "${entetes}")
  if(ARG_PAR_DOSSIER)
    string(APPEND cle ";${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(MD5 jeu "${cle}")
  get_property(donneur GLOBAL PROPERTY eskolan_pch_${jeu})
  if(donneur)
    target_precompile_headers(${target} REUSE_FROM ${donneur})
  else()
    target_precompile_headers(${target} PRIVATE ${entetes})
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
