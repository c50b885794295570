// The test framework, on top of Std.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
