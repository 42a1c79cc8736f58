#include <gtest/gtest.h>

#include "session/export_session.h"
