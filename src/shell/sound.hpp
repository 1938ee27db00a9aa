// Moved to core/sound.hpp; kept for the benchmarks until they include it there.
#pragma once

#include "core/sound.hpp"
