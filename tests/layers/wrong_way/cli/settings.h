#include <array>
#include "tables/catalogue.h"
#include "engine/scan_engine.h"
#include "../app/program.h"
  #  include "app/program.h"
