# What every build of the game starts from: the libraries it links, the
# assets packed into the program, the lists of its sources and the warnings
# they are built with, and the include folders that show each target only the
# headers it may use (cmake/layers.cmake). Used by the main build and by the
# robustness variants; expects ZP_ROOT (the repository).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Threads REQUIRED)

file(GLOB_RECURSE ZP_ASSET_FILES CONFIGURE_DEPENDS ${ZP_ROOT}/assets/*)
set(ZP_EMBED_CPP ${CMAKE_BINARY_DIR}/generated/embedded_files.cpp)
add_custom_command(
  OUTPUT ${ZP_EMBED_CPP}
  COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${ZP_ROOT}/assets -DOUT=${ZP_EMBED_CPP}
          -P ${ZP_ROOT}/cmake/embed.cmake
  DEPENDS ${ZP_ROOT}/cmake/embed.cmake ${ZP_ASSET_FILES}
  COMMENT "Packing assets/")
set_source_files_properties(${ZP_EMBED_CPP} PROPERTIES OBJECT_DEPENDS "${ZP_ASSET_FILES}")

include(${ZP_ROOT}/cmake/layers.cmake)
zp_game_dirs(${ZP_ROOT} ZP_GAME_DIRS)
zp_include_views(${ZP_ROOT} ${CMAKE_BINARY_DIR}/include-views)

file(GLOB ZP_PLATFORM_SOURCES CONFIGURE_DEPENDS ${ZP_ROOT}/src/platform/*.cpp)
set(game_globs "")
foreach(dir IN LISTS ZP_GAME_DIRS)
  list(APPEND game_globs ${ZP_ROOT}/src/${dir}/*.cpp)
endforeach()
file(GLOB ZP_GAME_SOURCES CONFIGURE_DEPENDS ${game_globs})

# One warning set for g++ and clang. ./test and CI turn warnings into errors;
# a player's build (./play) must not stop on a warning a newer compiler adds.
option(ZP_WERROR "Treat compiler warnings as errors" OFF)
set(ZP_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(ZP_WERROR)
  list(APPEND ZP_WARNINGS -Werror)
endif()
