// Precompiled for the test executables without widgets.
#include "tv_pch_core.h"

#include <QtTest>
