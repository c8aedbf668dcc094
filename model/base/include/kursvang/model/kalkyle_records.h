#pragma once
// The records that cross the calculation library's boundary, as the library declares them.

#include <kalkyle/kalkyle.h>
