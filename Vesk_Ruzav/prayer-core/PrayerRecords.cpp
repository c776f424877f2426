#include "prayer-core/PrayerRecords.h"
