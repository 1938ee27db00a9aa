# Who may include what, kept in one place for the build (which gives each
# target only the headers it may use) and for the layering check
# (tests/layering/), so the two cannot drift apart.
#
#   src/platform   the only code that sees SDL, libpng, FreeType and Vorbis;
#                  never a game header
#   src/ (the rest: core, play, shell, editor, any new folder, main.cpp)
#                  the platform only through platform.hpp; never the hooks
#                  made for tests, benchmarks and the headless runner
#   src/headless.cpp
#                  platform.hpp and scripted.hpp (the runner drives the game
#                  from outside: injected input, pulled sound, read-back)
#   tests/, bench/ platform.hpp, the hooks made for them and the pure modules
#                  they test directly; no library header either
#   tools/         as the game
# Only ZP_ROOT-relative names here: the check runs with `cmake -P`.

set(ZP_PLATFORM_PUBLIC_HEADERS platform.hpp)
# What the headless runner adds to the game's view.
set(ZP_PLATFORM_SCRIPTED_HEADERS scripted.hpp)
# Made for tests, benchmarks and the runner only: the game never includes them.
set(ZP_PLATFORM_HOOK_HEADERS test_hooks.hpp scripted.hpp bench_hooks.hpp)
# Pure modules (no library type in them), besides the hooks.
set(ZP_PLATFORM_TEST_HEADERS
  test_hooks.hpp scripted.hpp bench_hooks.hpp screen_info.hpp changes.hpp collision.hpp input_state.hpp mixer.hpp
  pacer.hpp soft_blit.hpp draw_queue.hpp)
# The libraries' headers, as an include names them; a computed include
# (FreeType's `#include FT_FREETYPE_H`) counts as one too.
set(ZP_LIBRARY_HEADERS "^(SDL|SDL2/|png\\.h$|pngconf\\.h$|pnglibconf\\.h$|libpng|ft2build\\.h$|freetype|vorbis/|ogg/)")

# Every folder of src/ but the platform's holds game code.
function(zp_game_dirs root out)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root}/src ${root}/src/*)
  set(dirs "")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY ${root}/src/${e} AND NOT e STREQUAL "platform")
      list(APPEND dirs ${e})
    endif()
  endforeach()
  list(SORT dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Include folders of symbolic links, each showing one audience only what it
# may use, so that a forbidden include does not even compile. Sets
# ZP_VIEW_PLATFORM_OWN (the platform's own folder, for itself),
# ZP_VIEW_PLATFORM (platform/platform.hpp), ZP_VIEW_PLATFORM_SCRIPTED (the
# headers the headless runner adds), ZP_VIEW_PLATFORM_TEST (the headers tests
# and benchmarks may add) and ZP_VIEW_GAME (the game's folders).
function(zp_include_views root views)
  zp_game_dirs(${root} game_dirs)
  set(own ${views}/platform-own)
  set(public ${views}/platform)
  set(scripted ${views}/platform-scripted)
  set(test ${views}/platform-test)
  set(game ${views}/game)
  file(MAKE_DIRECTORY ${own} ${public}/platform ${scripted}/platform ${test}/platform ${game})
  _zp_link_set(${own} "platform" ${root}/src)
  _zp_link_set(${public}/platform "${ZP_PLATFORM_PUBLIC_HEADERS}" ${root}/src/platform)
  _zp_link_set(${scripted}/platform "${ZP_PLATFORM_SCRIPTED_HEADERS}" ${root}/src/platform)
  _zp_link_set(${test}/platform "${ZP_PLATFORM_TEST_HEADERS}" ${root}/src/platform)
  _zp_link_set(${game} "${game_dirs}" ${root}/src)
  set(ZP_VIEW_PLATFORM_OWN ${own} PARENT_SCOPE)
  set(ZP_VIEW_PLATFORM ${public} PARENT_SCOPE)
  set(ZP_VIEW_PLATFORM_SCRIPTED ${scripted} PARENT_SCOPE)
  set(ZP_VIEW_PLATFORM_TEST ${test} PARENT_SCOPE)
  set(ZP_VIEW_GAME ${game} PARENT_SCOPE)
endfunction()

# `dir` holds exactly one link per name, to the same name in `from`.
function(_zp_link_set dir names from)
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(p IN LISTS present)
    if(NOT p IN_LIST names)
      file(REMOVE ${dir}/${p})  # a link: removing it leaves what it names alone
    endif()
  endforeach()
  foreach(n IN LISTS names)
    file(CREATE_LINK ${from}/${n} ${dir}/${n} SYMBOLIC)
  endforeach()
endfunction()

# The broken rules of the tree at `root`, one "file: include <name>: why"
# line each, in `out`.
function(zp_layering_violations root out)
  zp_game_dirs(${root} game_dirs)
  list(JOIN game_dirs "|" game_alt)
  set(found "")
  file(GLOB_RECURSE files RELATIVE ${root}
    ${root}/src/*.cpp ${root}/src/*.hpp ${root}/src/*.h ${root}/src/*.c ${root}/src/*.cc
    ${root}/tests/*.cpp ${root}/tests/*.hpp ${root}/tests/*.h ${root}/tests/*.c ${root}/tests/*.cc
    ${root}/bench/*.cpp ${root}/bench/*.hpp ${root}/bench/*.h ${root}/bench/*.c ${root}/bench/*.cc
    ${root}/tools/*.cpp ${root}/tools/*.hpp ${root}/tools/*.h ${root}/tools/*.c ${root}/tools/*.cc)
  list(SORT files)
  foreach(f IN LISTS files)
    set(allowed ${ZP_PLATFORM_PUBLIC_HEADERS})
    set(game_code FALSE)
    if(f MATCHES "^(tests|bench)/")
      list(APPEND allowed ${ZP_PLATFORM_TEST_HEADERS})
    elseif(f STREQUAL "src/headless.cpp")
      list(APPEND allowed ${ZP_PLATFORM_SCRIPTED_HEADERS})
    elseif(f MATCHES "^src/")
      set(game_code TRUE)
    endif()
    file(STRINGS ${root}/${f} lines REGEX "^[ \t]*#[ \t]*include")
    list(JOIN allowed ", " allowed_text)
    foreach(line IN LISTS lines)
      set(computed FALSE)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(name ${CMAKE_MATCH_1})
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
        set(name ${CMAKE_MATCH_1})
        set(computed TRUE)
      else()
        continue()
      endif()
      set(why "")
      if(f MATCHES "^src/platform/")
        if(game_alt AND name MATCHES "(^|/)(${game_alt})/")
          set(why "the platform includes a game header")
        endif()
      elseif(name MATCHES "${ZP_LIBRARY_HEADERS}" OR computed)
        set(why "only src/platform includes the libraries")
      elseif(name MATCHES "(^|/)platform/([^/]+)$")
        if(game_code AND CMAKE_MATCH_2 IN_LIST ZP_PLATFORM_HOOK_HEADERS)
          set(why "game code never includes the hooks for tests, benchmarks and the headless runner")
        elseif(NOT CMAKE_MATCH_2 IN_LIST allowed)
          set(why "a private header of the platform (here only ${allowed_text})")
        endif()
      endif()
      if(why)
        list(APPEND found "${f}: include ${name}: ${why}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
