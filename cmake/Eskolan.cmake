# eskolan_library(name LIBS deps... SOURCES files...): a static library of the listed files.
# The headers are listed too, so that AUTOMOC follows a header that gains Q_OBJECT.
function(eskolan_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()
