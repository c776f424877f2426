#pragma once

// Values the prayer screens' tests share.

// The looks each screen is pictured in: English, Arabic (right to left) and dark.
inline const char* const looks[] = {"en", "ar", "dark"};
