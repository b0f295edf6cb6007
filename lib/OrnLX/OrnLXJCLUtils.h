// Unit OrnLXJCLUtils: a stack trace for every raised exception and its
// report in the event log.
#pragma once

#include "OrnLX/OrnLXJCLUtils/Report.h"
#include "OrnLX/OrnLXJCLUtils/StackCapture.h"
#include "OrnLX/OrnLXJCLUtils/Symbols.h"
#include "OrnLX/OrnLXJCLUtils/Unit.h"
