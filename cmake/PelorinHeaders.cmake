# Include directories that show a library's users its public headers and nothing
# else. The source tree is on no include path: each library gets a directory of
# links under the build tree, so an include of another library's internal/ folder,
# or of anything else it does not publish, fails to compile. The include names stay
# those of the source tree ("pm/pmwin.h", "pm/internal/core.h").
#
# pelorin_public_headers(TARGET PREFIX FILE...)
#   TARGET's users (and TARGET itself) include PREFIX/FILE, for each FILE beside the
#   calling CMakeLists.txt.
# pelorin_public_folder(TARGET PREFIX)
#   The same for every header of the calling folder: a program's modules, whose
#   headers are all there for its tests.
# pelorin_internal_headers(TARGET PREFIX FOLDER)
#   TARGET's own sources include PREFIX/<header> for the headers of FOLDER (relative
#   to the calling CMakeLists.txt). Nobody else sees them, except through the
#   interface library TARGET_internal, for those that look inside on purpose (the
#   library's white-box tests and benchmarks).
set(PELORIN_HEADER_ROOT ${PROJECT_BINARY_DIR}/headers)

function(pelorin_link_header link source)
  get_filename_component(dir ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
endfunction()

function(pelorin_public_headers target prefix)
  set(root ${PELORIN_HEADER_ROOT}/public/${target})
  foreach(header IN LISTS ARGN)
    pelorin_link_header(${root}/${prefix}/${header} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()

function(pelorin_public_folder target prefix)
  set(root ${PELORIN_HEADER_ROOT}/public/${target})
  pelorin_link_header(${root}/${prefix} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${target} PUBLIC ${root})
endfunction()

function(pelorin_internal_headers target prefix folder)
  set(root ${PELORIN_HEADER_ROOT}/internal/${target})
  get_filename_component(source ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ABSOLUTE)
  pelorin_link_header(${root}/${prefix} ${source})
  add_library(${target}_internal INTERFACE)
  target_include_directories(${target}_internal INTERFACE ${root})
  target_link_libraries(${target} PRIVATE ${target}_internal)
endfunction()
