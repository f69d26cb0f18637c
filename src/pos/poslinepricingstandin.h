#pragma once
// The line pricing the line rules call.

#include "pos/pospricing.h"
