#include "engine/run_sink.h"
#include "cli/messages.h"
#include <unistd.h>
#include <string>
#include <immintrin.h>
