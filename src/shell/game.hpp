// Moved to core/game.hpp; kept for the benchmarks until they include it there.
#pragma once

#include "core/game.hpp"
