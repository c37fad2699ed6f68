#include <unistd.h>
#include "platform/platform.h"
#include "tables/catalogue.h"
