# The layering check against a small tree with known crossings planted in it:
# each must be found, and nothing that keeps to its layer.
#   cmake -DZP_ROOT=<repository> -DSCRATCH=<folder to fill> -P self_test.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ZP_ROOT OR NOT SCRATCH)
  message(FATAL_ERROR "ZP_ROOT and SCRATCH must be given")
endif()
include(${ZP_ROOT}/cmake/layers.cmake)
file(REMOVE_RECURSE ${SCRATCH})

# file, then its include lines (`|` between lines)
set(crossing
  "src/play/a.cpp=#include <SDL2/SDL.h>"
  "src/shell/b.cpp=#include \"SDL.h\""
  "src/editor/c.cpp=#include \"platform/impl.hpp\""
  "src/play/d.cpp=#  include <ogg/ogg.h>"
  "src/newgame/e.cpp=#include <png.h>"
  "src/platform/f.cpp=#include \"shell/game.hpp\""
  "src/platform/g.cpp=#include \"../newgame/thing.hpp\""
  "tests/shell/h.cpp=#include <png.h>"
  "tests/play/i.cpp=#include \"platform/impl.hpp\""
  "tests/j.cpp=#include FT_FREETYPE_H"
  "bench/k.cpp=#include <vorbis/vorbisfile.h>"
  "tools/l.cpp=#include \"platform/mixer.hpp\""
  "src/play/m.hpp=#include <vector>|#include \"../platform/input.hpp\"")
# crossings that must be told as game code reaching for the hooks
set(hook_crossing
  "src/main.cpp=#include \"platform/test_hooks.hpp\""
  "src/shell/n.cpp=#include \"platform/scripted.hpp\""
  "src/core/o.hpp=#include <vector>|#include \"platform/bench_hooks.hpp\"")
set(keeping
  "src/platform/ok.cpp=#include <SDL.h>|#include <png.h>|#include <ft2build.h>|#include FT_FREETYPE_H|#include \"platform/impl.hpp\"|#include <sys/stat.h>"
  "src/play/ok.cpp=#include \"platform/platform.hpp\"|#include \"shell/game.hpp\"|#include <vector>"
  "src/newgame/thing.hpp=#include \"play/ok.hpp\""
  "src/headless.cpp=#include \"platform/platform.hpp\"|#include \"platform/scripted.hpp\"|#include \"editor/editor.hpp\""
  "tests/platform/ok.cpp=#include \"platform/collision.hpp\"|#include \"platform/test_hooks.hpp\"|#include \"play/board.hpp\""
  "tests/shell/ok.cpp=#include \"platform/mixer.hpp\"|#include <gtest/gtest.h>"
  "bench/ok.cpp=#include \"platform/bench_hooks.hpp\"|#include <benchmark/benchmark.h>")

set(expected "")
foreach(entry IN LISTS crossing hook_crossing keeping)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} path)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${entry}" ${from} -1 body)
  string(REPLACE "|" "\n" body "${body}")
  file(WRITE ${SCRATCH}/${path} "// planted\n${body}\nint x;\n")
endforeach()
foreach(entry IN LISTS crossing hook_crossing)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} path)
  list(APPEND expected ${path})
endforeach()

zp_layering_violations(${SCRATCH} found)
set(reported "")
foreach(line IN LISTS found)
  string(FIND "${line}" ":" colon)
  string(SUBSTRING "${line}" 0 ${colon} path)
  list(APPEND reported ${path})
endforeach()
list(SORT expected)
list(SORT reported)
if(NOT reported STREQUAL expected)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "expected crossings in:\n  ${expected}\nreported:\n  ${text}")
endif()
foreach(entry IN LISTS hook_crossing)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} path)
  set(told FALSE)
  foreach(line IN LISTS found)
    if(line MATCHES "^${path}: .*game code never includes the hooks")
      set(told TRUE)
    endif()
  endforeach()
  if(NOT told)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "${path}: not told as game code including a hook header:\n  ${text}")
  endif()
endforeach()
list(LENGTH expected n)
message(STATUS "layering check: all ${n} planted crossings found, nothing else")
