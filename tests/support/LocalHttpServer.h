#pragma once

// The local HTTP server lives with the local account service, which serves over it too.
#include "AccountService/LocalHttpServer.h"
