// Precompiled for the tests: the windows' headers, GoogleTest and QtTest.
#include "widgets.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
