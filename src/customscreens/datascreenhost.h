#pragma once

namespace customscreens {
} // namespace customscreens
