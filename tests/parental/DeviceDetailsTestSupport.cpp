// The moc of the child-device fake lives with this file.
#include "DeviceDetailsTestSupport.h"
