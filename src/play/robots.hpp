// The two robots: game start and resets, dealing, the per-frame step of
// cards and motion states, drawing, panel modes, joystick pointer
// (`player_tag` is declared with the other records in core/records.hpp).
#pragma once

#include "core/records.hpp"
