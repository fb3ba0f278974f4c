// Centring a window on its screen lives with the other window helpers.
#pragma once

#include "ui/WindowHelpers.h"
