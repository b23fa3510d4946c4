// Key numbers as the user sees them: positions 1 to 6400 of the controller's key table.
#pragma once

namespace zrt::keys {

inline constexpr int FirstKeyNumber = 1;
inline constexpr int LastKeyNumber = 6400;

} // namespace zrt::keys
