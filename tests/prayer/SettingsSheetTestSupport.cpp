#include "SettingsSheetTestSupport.h"
