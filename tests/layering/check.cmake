# Fails when an include crosses the layers (cmake/layers.cmake says who may
# include what): cmake -DZP_ROOT=<repository> -P check.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ZP_ROOT)
  message(FATAL_ERROR "ZP_ROOT must name the repository")
endif()
include(${ZP_ROOT}/cmake/layers.cmake)
zp_layering_violations(${ZP_ROOT} found)
if(found)
  list(LENGTH found n)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "${n} include(s) across the layers:\n  ${text}")
endif()
message(STATUS "layering: every include keeps to its layer")
