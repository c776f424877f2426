#include "prayer/PrayerNotificationSettings.h"
