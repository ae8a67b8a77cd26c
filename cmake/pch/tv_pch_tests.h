// Precompiled for the test executables: QtTest pulls in most of QtCore.
#include "tv_pch_widgets.h"

#include <QtTest>
